// The page around the program: the canvas and the text mirror it draws on, the text field whose
// keys and committed text it reads, the bell, the knowledge file in the browser's storage
// (IndexedDB, one tab at a time) and the buttons. The program calls `ponirunPage`.
'use strict';

// The program's numbers of the page's events (web/src/web_device.cpp).
const PageEvent = {
  text: 0, Enter: 1, Backspace: 2, Delete: 3, ArrowLeft: 4, ArrowRight: 5, Home: 6, End: 7,
  clearLine: 8, endOfInput: 9, endOrDelete: 10, otherKey: 11, composing: 12,
  screenshot: 20, upload: 21, forget: 22, talkAgain: 23, lost: 24, saveText: 25, teachText: 26, showMap: 27,
};
// What showed the program that an upload is not a knowledge file (FileJudgement::Kind).
const UploadRefusal = { other: 0, tooShort: 1, otherFormat: 2, bareLineFeed: 3 };
const kKnowledgeFolder = '/data';
const kKnowledgePath = '/data/PONIRUN.DTA';
const kUploadPath = '/tmp/upload.dta';
const kTeachPath = '/tmp/teach.txt';
const kLockName = 'ponirun-knowledge';       // held by the tab that talks
const kStoreLockName = 'ponirun-store';      // held by the tab that talks, from its read on
const kStorageTimeoutMs = 5000;
// Where the knowledge lies in IndexedDB: one record for each file of /data, keyed by its path.
const kDatabase = { name: '/data', version: 21, store: 'FILE_DATA' };
const kProgramButtons = ['download', 'upload', 'forget', 'screenshot', 'save-text', 'teach-text',
  'knowledge-map'];
// The map's scripts, fetched when the map is first asked for: D3 lays it out.
const kMapScripts = ['d3.min.js', 'knowledge_map.js'];

// The page's own words.
const Words = {
  otherTab: 'ぽにるんは別のタブで話しています。このタブで話すと、別のタブの会話は止まります。',
  movedAway: 'ぽにるんは別のタブに移りました。',
  takeOver: 'このタブで話す',
  forget: 'ぽにるんが覚えたこと（あなたの名前も）を全部忘れさせて、最初からやり直しますか？',
  replace: (name) => `今の PONIRUN.DTA の内容（ぽにるんが覚えたこと、あなたの名前）は消えて、` +
      `「${name}」の内容に置き換わります。読み込みますか？`,
  noFile: 'まだ PONIRUN.DTA がありません。',
  storeRefused: 'ブラウザに保存できませんでした（空き容量が足りないかもしれません）。',
  stopped: 'ぽにるんが止まってしまいました。ページを読み込み直してください。',
  failed: (status) => `ぽにるんはエラーで終わりました（終了ステータス ${status}）。`,
  servedOnly: 'このページはファイルから直接開いても動きません。http か https のサーバーから' +
      '開いてください（手元なら ./run.sh --web）。',
  badSeed: (seed) => `?seed= の「${seed}」は使えません（-32768 から 32767 までの整数です）。` +
      'いつものように始めます。',
  refused: (name, why) => `「${name}」は読み込みませんでした。${why}。PONIRUN.DTA はそのままです。`,
  tooShort: (size) =>
    `${size} バイトしかなく、PONIRUN.DTA の見出し（88 バイト）より短いファイルです`,
  otherFormat: (format) =>
    `${kFormatNames[format] || format}のファイルで、PONIRUN.DTA ではありません`,
  bareLineFeed: (at) => `${at} バイト目の改行が LF だけなので、PONIRUN.DTA ではなく` +
      'ほかのシステムのテキストファイルのようです',
  notKnowledge: 'PONIRUN.DTA として開けないファイルです',
  loaded: (name) => `「${name}」を読み込みました。`,
  cut: (kept) => `文章が長すぎるので、初めの ${kept} バイトだけを使います。`,
  undo: '元に戻す',
  undone: (name) => `「${name}」を読み込む前の PONIRUN.DTA に戻しました。`,
  taught: (name, summary) => `「${name}」の文を教えました。${summary}。`,
  reread: 'ぽにるんは覚えたことを読み直して、はじめから話します。',
  teachFailed: (name) => `「${name}」の文を教えられませんでした。ぽにるんの覚えたことはそのままです。`,
  mapUnloaded: '知っていることの図を読みこめませんでした。ページを読み込み直してください。',
};

// The formats that the program recognizes by their first bytes.
const kFormatNames = {
  PNG: 'PNG 画像', gzip: 'gzip で圧縮したデータ', zip: 'zip 書庫', PDF: 'PDF 文書',
  ELF: 'プログラム（ELF）', BOM: 'BOM 付きの UTF-8 テキスト',
};

const $ = (id) => document.getElementById(id);

// The page's messages under the screen, one of each kind at a time; `action` adds a button.
function say(kind, text, action) {
  unsay(kind);
  const line = document.createElement('p');
  line.dataset.kind = kind;
  line.textContent = text;
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action.label;
    button.onclick = action.run;
    line.append(' ', button);
  }
  $('messages').append(line);
}

function unsay(...kinds) {
  for (const line of [...$('messages').children]) {
    if (kinds.includes(line.dataset.kind)) line.remove();
  }
}

// The knowledge file of /data in IndexedDB: read into /data at the start, stored after each
// change. Every request's end, its failure and the transaction's abort (a full quota) settle
// the promise.
const knowledgeStore = (() => {
  let database = null;

  function open() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(kDatabase.name, kDatabase.version);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(kDatabase.store)
          ? request.transaction.objectStore(kDatabase.store)
          : db.createObjectStore(kDatabase.store);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      request.onsuccess = () => { database = request.result; resolve(); };
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the database is held by an older page'));
    });
  }

  // The transaction's end: '' when it completed, else what went wrong.
  function ending(transaction) {
    return new Promise((resolve) => {
      transaction.oncomplete = () => resolve('');
      transaction.onerror = (event) => {
        event.preventDefault();
        resolve(String(transaction.error || event.target.error || 'error'));
      };
      transaction.onabort = () => resolve(String(transaction.error || 'aborted'));
    });
  }

  // The records of /data's files: their paths, contents and times.
  async function read() {
    await open();
    const transaction = database.transaction([kDatabase.store], 'readonly');
    const ended = ending(transaction);
    const files = [];
    transaction.objectStore(kDatabase.store).openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      const path = String(cursor.key);
      if (path.startsWith(kKnowledgeFolder + '/') && cursor.value.contents) {
        files.push({ path, contents: cursor.value.contents, timestamp: cursor.value.timestamp });
      }
      cursor.continue();
    };
    const problem = await ended;
    if (problem) throw new Error(problem);
    return files;
  }

  // `path` alone, when given: its record put, or deleted when the file is gone. Without it,
  // every file of /data, and the records of the files that are gone deleted.
  function store(path) {
    try {
      const transaction = database.transaction([kDatabase.store], 'readwrite');
      const ended = ending(transaction);
      const exists = (file) => FS.analyzePath(file).exists && FS.isFile(FS.stat(file).mode);
      const files = path ? [path].filter(exists)
        : FS.readdir(kKnowledgeFolder).map((name) => kKnowledgeFolder + '/' + name).filter(exists);
      const store = transaction.objectStore(kDatabase.store);
      for (const file of files) {
        const stat = FS.stat(file);
        store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(file) }, file);
      }
      if (path && !files.length) {
        store.delete(path);
      } else if (!path) {
        store.getAllKeys().onsuccess = (event) => {
          for (const key of event.target.result) {
            if (!files.includes(key)) store.delete(key);
          }
        };
      }
      return ended;
    } catch (error) {
      return Promise.resolve(String(error.message || error));
    }
  }

  return { read, store };
})();

const ponirunPage = (() => {
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const events = [];
  let wake = null;        // ends the program's wait, while it waits
  let audio = null;       // made when idle; browsers start sound only after a gesture
  let kept = false;       // the knowledge is in IndexedDB
  let holding = false;    // this tab holds the knowledge
  let accepting = false;  // the program takes the page's events
  let upload = null;      // the upload the program checks: its name, the file it replaces
  let undo = null;        // the file the last upload replaced, and the upload's name
  let teaching = null;    // the name of the text the program teaches

  function post(kind, text) {
    if (!accepting) return;
    events.push({ kind, text });
    if (wake) wake();
  }

  // What the visitor may use: nothing while the program cannot take it ('none'); after the
  // farewell ('finished') the buttons but not the field.
  function allowInput(mode) {
    accepting = mode !== 'none';
    $('line').disabled = mode !== 'talk';
    for (const id of kProgramButtons) $(id).disabled = mode === 'none';
    $('talk-again-box').hidden = mode !== 'finished';
    focusField();
  }

  // The keyboard's focus goes back to the field, or to the one button that is left.
  function focusField() {
    if (!$('line').disabled) {
      $('line').focus({ preventScroll: true });
    } else if (!$('talk-again-box').hidden) {
      $('talk-again').focus({ preventScroll: true });
    }
  }

  function save(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The name the native program gives a screenshot: ponirun-YYYYMMDD-HHMMSS.png.
  function screenshotName() {
    const t = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `ponirun-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
        `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.png`;
  }

  function withTimeout(promise, ms) {
    return Promise.race([promise, new Promise((resolve, reject) =>
      setTimeout(() => reject(new Error('timed out')), ms))]);
  }

  // This tab's hold of the lock under which a tab reads or stores the knowledge: taken before
  // the knowledge is read and kept while the tab holds the knowledge, so that a store waits for
  // no lock; given back when another tab takes over, once the stores under way have ended, and
  // only then does that tab read.
  const storeLock = (() => {
    let taken = null;                // resolves, once the lock is held, with its release
    let stores = Promise.resolve();  // settles when the stores made under it have ended
    return {
      take() {
        taken = taken || (navigator.locks ? new Promise((held) => {
          navigator.locks.request(kStoreLockName, () => new Promise(held));
        }) : Promise.resolve(() => {}));
        return taken;
      },
      run(action) {
        const ended = taken.then(() => action());
        stores = Promise.allSettled([stores, ended]);
        return ended;
      },
      give() {
        if (!taken) return;
        Promise.all([taken, stores]).then(([release]) => release());
        taken = null;
      },
    };
  })();

  function showOtherTab(text, button, action) {
    $('other-tab-text').textContent = text;
    $('take-over').textContent = button;
    $('take-over').onclick = action;
    $('take-over').disabled = false;
    $('other-tab').hidden = false;
  }

  // Another tab took the knowledge: this one stops and offers to take it back.
  function lost() {
    holding = false;
    storeLock.give();
    events.push({ kind: PageEvent.lost });  // whatever the program is doing
    if (wake) wake();
    allowInput('none');
    showOtherTab(Words.movedAway, Words.takeOver, () => location.reload());
  }

  // Resolves once this tab holds the knowledge; while another holds it, the visitor may take
  // over.
  function holdLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      const keep = () => {
        $('other-tab').hidden = true;
        holding = true;
        resolve();
        return new Promise(() => {});  // held while the page lives
      };
      navigator.locks.request(kLockName, { ifAvailable: true }, (lock) => {
        if (lock) return keep();
        showOtherTab(Words.otherTab, Words.takeOver, () => {
          $('take-over').disabled = true;
          navigator.locks.request(kLockName, { steal: true }, keep).catch(lost);
        });
        return null;
      }).catch(lost);
    });
  }

  // The knowledge read from IndexedDB while the program itself loads: once this tab holds the
  // knowledge and any store of another tab has ended. `held` resolves when this tab holds it,
  // `files` with /data's files (or fails where the browser keeps nothing).
  let reading = null;
  function readKnowledge() {
    const held = holdLock();
    const files = held.then(() => {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      return withTimeout(storeLock.take().then(knowledgeStore.read), kStorageTimeoutMs);
    });
    files.catch(() => storeLock.give());  // nothing is stored; said when the program opens it
    reading = { held, files };
  }

  // /data: from IndexedDB when the browser lets the page keep it, else memory that the page
  // forgets.
  async function openKnowledge() {
    if (!reading) readKnowledge();
    await reading.held;
    FS.mkdir(kKnowledgeFolder);
    try {
      for (const file of await reading.files) {
        FS.writeFile(file.path, file.contents);
        FS.utime(file.path, file.timestamp, file.timestamp);
      }
      kept = true;
    } catch (error) {
      for (const name of FS.readdir(kKnowledgeFolder)) {
        if (name !== '.' && name !== '..') FS.unlink(kKnowledgeFolder + '/' + name);
      }
      $('no-storage').hidden = false;
      console.warn('ponirun: no storage: ' + (error.message || error));
      return;
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
  }

  // The files of /data into IndexedDB, or only the file `path` (one the program flushes): ''
  // when they are stored, else the reason. A tab that no longer holds the knowledge stores
  // nothing.
  async function store(path) {
    if (!kept) return '';
    const problem = holding || !navigator.locks
      ? await storeLock.run(() => knowledgeStore.store(path)) : 'another tab holds the knowledge';
    if (problem) {
      say('store', Words.storeRefused);
      console.warn('ponirun: not stored: ' + problem);
    } else {
      unsay('store');
    }
    return problem;
  }

  function knowledgeBytes() {
    try {
      return FS.readFile(kKnowledgePath);
    } catch (error) {
      return null;
    }
  }

  // The file the visitor picked (or the one an upload replaced, when `restoring` names that
  // upload) goes to the program, which checks it and puts it in place of the knowledge.
  function offerUpload(bytes, name, restoring) {
    unsay('upload', 'upload-refused');
    upload = { name, replaced: knowledgeBytes(), restoring };
    FS.writeFile(kUploadPath, bytes);
    post(PageEvent.upload);
  }

  function undoUpload() {
    if (undo) offerUpload(undo.bytes, 'PONIRUN.DTA', undo.name);
  }

  // The knowledge as text, out and in (web/src/knowledge_text.cpp): the program writes the text
  // to save, and teaches the text the visitor picked, telling what it taught and refused.
  function textExchange() {
    return {
      saveText(path) { save(FS.readFile(path), 'ponirun.txt', 'text/plain;charset=utf-8'); },
      noKnowledge() { say('download', Words.noFile); },
      offerText(bytes, name) {
        unsay('teach');
        teaching = name;
        FS.writeFile(kTeachPath, bytes);
        post(PageEvent.teachText);
      },
      // `report`: the summary, then each refused line with its number and why, a line each.
      taught(report, changed) {
        const [summary, ...refused] = report.split('\n').filter((line) => line);
        say('teach', Words.taught(teaching, summary) + (changed ? Words.reread : ''));
        const list = document.createElement('ul');
        for (const line of refused) list.append(Object.assign(document.createElement('li'),
          { textContent: line }));
        if (refused.length) document.querySelector('#messages [data-kind="teach"]').append(list);
      },
      teachFailed() { say('teach', Words.teachFailed(teaching)); },
    };
  }

  // The map of what she knows: the program gives the graph (web/src/knowledge_map_page.cpp), of
  // all of it or around the word asked for, and the map's script draws it.
  function knowledgeMapExchange() {
    let focus = '';
    let scripts = null;
    const load = (src) => new Promise((resolve, reject) => {
      const script = Object.assign(document.createElement('script'), { src });
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.body.append(script);
    });
    return {
      askMap(word) {
        focus = word;
        scripts = scripts || kMapScripts.reduce((before, src) => before.then(() => load(src)),
          Promise.resolve());
        post(PageEvent.showMap);
      },
      mapFocus() { return focus; },
      knowledgeMap(graph) {
        scripts.then(() => knowledgeMapView.show(graph, ponirunPage.askMap, focusField), (error) => {
          console.warn('ponirun: ' + error.message);
          say('map', Words.mapUnloaded);
        });
      },
    };
  }

  return {
    // The picture's lines from `top`, `height` of them, out of the whole picture as RGBA (a view
    // of the program's memory, put on the canvas without a copy).
    draw(rgba, top, height) {
      context.putImageData(new ImageData(rgba, 640, 400), 0, 0, 0, top, 640, height);
    },
    text(text) { $('screen-text').textContent = text; },
    bell() {
      if (!audio || $('mute').checked) return;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      const t = audio.currentTime;
      tone.frequency.value = 2000;
      gain.gain.setValueAtTime(0.15, t);
      gain.gain.setTargetAtTime(0, t + 0.09, 0.005);
      tone.connect(gain).connect(audio.destination);
      tone.start(t);
      tone.stop(t + 0.12);
    },
    // The sound is made when the page is idle after the first prompt, suspended until a
    // gesture lets it play: making it costs a turn, or the first prompt, several ms.
    makeSound() {
      const Audio = window.AudioContext || window.webkitAudioContext;
      if (!audio && Audio) audio = new Audio();
    },
    makeSoundWhenIdle() {
      if (window.requestIdleCallback) {
        requestIdleCallback(ponirunPage.makeSound, { timeout: 2000 });
      } else {
        setTimeout(ponirunPage.makeSound, 200);
      }
    },
    startSound() {
      ponirunPage.makeSound();
      if (audio && audio.state === 'suspended') audio.resume();
    },
    nextEvent() { return events.shift(); },
    dropKeys() {
      for (let i = events.length - 1; i >= 0; --i) {
        if (events[i].kind < PageEvent.screenshot) events.splice(i, 1);
      }
    },
    wait(ms) {
      if (events.length) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = setTimeout(() => { wake = null; resolve(); }, ms);
        wake = () => { clearTimeout(timer); wake = null; resolve(); };
      });
    },
    saveScreenshot(path) { save(FS.readFile(path), screenshotName(), 'image/png'); },
    // A run begins; it ends with the farewell, or the program stops for good.
    running() {
      unsay('status');
      allowInput('talk');
    },
    // A run that did not end well says so with its status, as the native program ends with it.
    finished(status) {
      allowInput('finished');
      if (status !== 0) say('status', Words.failed(status));
    },
    stopped() { allowInput('none'); },
    aborted() {
      allowInput('none');
      say('program', Words.stopped);
    },
    badSeed() { say('seed', Words.badSeed(new URLSearchParams(location.search).get('seed'))); },
    uploadRefused(kind, number, format) {
      const why = {
        [UploadRefusal.tooShort]: () => Words.tooShort(number),
        [UploadRefusal.otherFormat]: () => Words.otherFormat(format),
        [UploadRefusal.bareLineFeed]: () => Words.bareLineFeed(number),
      }[kind] || (() => Words.notKnowledge);
      say('upload-refused', Words.refused(upload ? upload.name : 'PONIRUN.DTA', why()));
      upload = null;
    },
    // `kept` is the bytes of the text area that a run uses, when it is not the whole.
    uploadTaken(kept) {
      if (!upload) return;  // two uploads came at once: the first told of both
      if (upload.restoring) {
        say('upload', Words.undone(upload.restoring));
        undo = null;
      } else {
        undo = upload.replaced && { bytes: upload.replaced, name: upload.name };
        const text = Words.loaded(upload.name) + (kept >= 0 ? Words.cut(kept) : '');
        say('upload', text, undo && { label: Words.undo, run: undoUpload });
      }
      upload = null;
    },
    forgotten() {
      unsay('upload', 'upload-refused', 'teach');
      undo = null;
    },
    ...textExchange(),
    ...knowledgeMapExchange(),
    store,
    post,
    save,
    say,
    unsay,
    focusField,
    knowledgeBytes,
    offerUpload,
    readKnowledge,
    openKnowledge,
  };
})();

// The keys that edit the line, as the native window has them; other keys without text end a
// pause. Printable keys come as committed text from the field.
function keyEvent(e) {
  if (e.ctrlKey && !e.altKey && !e.metaKey) {
    const byLetter = {
      u: PageEvent.clearLine, a: PageEvent.Home, e: PageEvent.End, b: PageEvent.ArrowLeft,
      f: PageEvent.ArrowRight, h: PageEvent.Backspace, c: PageEvent.endOfInput,
      d: PageEvent.endOrDelete,
    };
    return byLetter[e.key.toLowerCase()];
  }
  if (e.key in PageEvent && PageEvent[e.key] < PageEvent.clearLine) return PageEvent[e.key];
  return undefined;
}

// The keys that deliver nothing by themselves, by their role (SilentKey, console/line_keys.h).
const SilentKey = {
  modifier: 'modifier', lock: 'lock', inputMethod: 'inputMethod', typing: 'typing', focus: 'focus',
};
const kSilentKeys = new Map([
  ['Shift', SilentKey.modifier], ['Control', SilentKey.modifier], ['Alt', SilentKey.modifier],
  ['Meta', SilentKey.modifier], ['AltGraph', SilentKey.modifier],
  ['CapsLock', SilentKey.lock], ['NumLock', SilentKey.lock],
  ['Process', SilentKey.inputMethod], ['Unidentified', SilentKey.inputMethod],
  ['Dead', SilentKey.inputMethod], ['Compose', SilentKey.inputMethod],
  ['KanjiMode', SilentKey.inputMethod], ['HankakuZenkaku', SilentKey.inputMethod],
  ['Hiragana', SilentKey.inputMethod], ['Katakana', SilentKey.inputMethod],
  ['Convert', SilentKey.inputMethod], ['NonConvert', SilentKey.inputMethod],
  ['Eisu', SilentKey.inputMethod], ['Romaji', SilentKey.inputMethod],
  ['Tab', SilentKey.focus],
]);

// The role of a key that delivers nothing by itself; undefined for one that ends a pause. A key
// of one character types it, and its text comes from the field.
function silentRole(e) {
  return e.key.length <= 1 ? SilentKey.typing : kSilentKeys.get(e.key);
}

function setUpTyping() {
  const line = $('line');
  const commit = () => {
    if (line.value) ponirunPage.post(PageEvent.text, line.value);
    line.value = '';
  };
  line.addEventListener('keydown', (e) => {
    if (e.isComposing || e.keyCode === 229) return;  // the input method's own keys
    const kind = keyEvent(e);
    if (kind !== undefined) {
      e.preventDefault();
      commit();
      ponirunPage.post(kind);
    } else if (silentRole(e) === undefined) {
      ponirunPage.post(PageEvent.otherKey);
    }
  });
  line.addEventListener('input', (e) => { if (!e.isComposing) commit(); });
  line.addEventListener('compositionend', commit);
  // The field keeps the focus: a click elsewhere and every control give it back.
  document.addEventListener('click', (e) => {
    if (!e.target.closest('input, a, #screen-text, #map')) ponirunPage.focusField();
  });
  document.addEventListener('change', (e) => {
    if (e.target.type === 'checkbox') ponirunPage.focusField();
  });
}

// The input method's composition mirrored on the canvas at the caret, as the native window
// shows it: its caret (characters in front of it) and text; the field keeps its own, where
// the candidate window opens. The field holds nothing else while it composes.
function setUpComposition() {
  const line = $('line');
  const mirror = (text, caret) => ponirunPage.post(PageEvent.composing, `${caret} ${text}`);
  line.addEventListener('input', (e) => {
    if (e.isComposing) mirror(line.value, [...line.value.slice(0, line.selectionStart)].length);
  });
  line.addEventListener('compositionend', () => mirror('', 0));
}

function setUpSound() {
  for (const gesture of ['keydown', 'pointerdown']) {
    document.addEventListener(gesture, ponirunPage.startSound, { capture: true });
  }
}

function setUpButtons() {
  $('download').onclick = () => {
    const bytes = ponirunPage.knowledgeBytes();
    if (bytes) {
      ponirunPage.save(bytes, 'PONIRUN.DTA', 'application/octet-stream');
    } else {
      ponirunPage.say('download', Words.noFile);
    }
  };
  $('upload').onclick = () => $('upload-file').click();
  $('upload-file').onchange = async () => {
    const file = $('upload-file').files[0];
    $('upload-file').value = '';
    if (!file || !confirm(Words.replace(file.name))) return;
    ponirunPage.offerUpload(new Uint8Array(await file.arrayBuffer()), file.name);
  };
  $('forget').onclick = () => {
    if (!confirm(Words.forget)) return;
    ponirunPage.forgotten();
    ponirunPage.post(PageEvent.forget);
  };
  $('screenshot').onclick = () => ponirunPage.post(PageEvent.screenshot);
  $('talk-again').onclick = () => {
    ponirunPage.unsay('upload-refused', 'download');
    ponirunPage.post(PageEvent.talkAgain);
  };
  setUpTextButtons();
  $('knowledge-map').onclick = () => ponirunPage.askMap('');
  $('show-text').onchange = () => $('screen-text').classList.toggle('hidden-text', !$('show-text').checked);
}

// 「テキストで保存」 and 「テキストから教える」: the program writes the text, and teaches the picked one.
function setUpTextButtons() {
  $('save-text').onclick = () => {
    ponirunPage.unsay('download');
    ponirunPage.post(PageEvent.saveText);
  };
  $('teach-text').onclick = () => $('teach-file').click();
  $('teach-file').onchange = async () => {
    const file = $('teach-file').files[0];
    $('teach-file').value = '';
    if (file) ponirunPage.offerText(new Uint8Array(await file.arrayBuffer()), file.name);
  };
}

// The screen's size on the page: the largest whole number of device pixels for each of its
// pixels that fits the room beside the field, when that shows it at least at its own size or as
// wide as the room; with less room (a phone), a smooth scale to the room, the whole screen in
// sight.
function fitScreen() {
  const canvas = $('screen');
  const line = $('line');
  const ratio = window.devicePixelRatio || 1;
  const width = document.documentElement.clientWidth - 16;
  const aboveField = line.offsetTop + line.offsetHeight - canvas.offsetHeight + 8;
  const room = Math.max(160, Math.min(width, (window.innerHeight - aboveField) * 640 / 400));
  const whole = Math.floor(room * ratio / 640);
  const sharp = whole >= 1 && 640 * whole / ratio >= Math.min(room, 640);
  const shown = sharp ? 640 * whole / ratio : room;
  canvas.classList.toggle('smooth', !sharp);
  canvas.style.width = `${shown}px`;
  canvas.style.height = `${shown * 400 / 640}px`;
}

// The on-screen keyboard may cover the lower half: the field, right under the screen, is kept
// in sight while it has the focus.
function keepFieldInSight() {
  const line = $('line');
  if (document.activeElement !== line || !window.visualViewport) return;
  const bottom = line.getBoundingClientRect().bottom;
  if (bottom > visualViewport.height) line.scrollIntoView({ block: 'end' });
}

// The program's arguments; a bad seed is told to the page by the program.
function seedArguments() {
  const seed = new URLSearchParams(location.search).get('seed');
  return seed === null ? [] : ['--seed', seed];
}

var Module = {
  arguments: seedArguments(),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => {
    console.error('ponirun: ' + what);
    ponirunPage.aborted();
  },
  preRun: [() => {
    Module.addRunDependency('knowledge');
    ponirunPage.openKnowledge().then(() => Module.removeRunDependency('knowledge'));
  }],
};

// The program's code, compiled from the start of the page's load (index.html preloads it) while
// the page is laid out and the program's script is read; without the streaming compile (a
// server that does not say application/wasm) from the bytes.
function compileProgram() {
  const bytes = () => fetch('ponirun.wasm', { credentials: 'same-origin' });
  const code = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(bytes()) : Promise.reject(new Error('no streaming compile'));
  return code.catch(() => bytes().then((response) => response.arrayBuffer())
    .then((buffer) => WebAssembly.compile(buffer)));
}

function startProgram() {
  const code = compileProgram();
  Module.instantiateWasm = (imports, receive) => {
    code.then((compiled) => WebAssembly.instantiate(compiled, imports)).then(receive, (error) => {
      console.error('ponirun: ' + (error.message || error));
      ponirunPage.aborted();
    });
    return {};
  };
  const script = document.createElement('script');
  script.src = 'ponirun.js';
  document.body.append(script);
}

setUpTyping();
setUpComposition();
setUpSound();
setUpButtons();
// The knowledge is read and the program loaded before the page's first layout is forced.
if (location.protocol === 'file:') {
  ponirunPage.say('program', Words.servedOnly);
} else {
  ponirunPage.readKnowledge();
  startProgram();
}
window.addEventListener('resize', fitScreen);
if (window.visualViewport) visualViewport.addEventListener('resize', keepFieldInSight);
fitScreen();
