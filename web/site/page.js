// The page around the program: the canvas and the text mirror it draws on, the text field whose
// keys and committed text it reads, the bell, the knowledge file in the browser's storage
// (IndexedDB, one tab at a time) and the buttons. The program calls `ponirunPage`.
'use strict';

// The program's numbers of the page's events (web/src/web_device.cpp).
const PageEvent = {
  text: 0, Enter: 1, Backspace: 2, Delete: 3, ArrowLeft: 4, ArrowRight: 5, Home: 6, End: 7,
  clearLine: 8, endOfInput: 9, endOrDelete: 10, otherKey: 11,
  screenshot: 20, upload: 21, forget: 22, talkAgain: 23, lost: 24,
};
const kKnowledgePath = '/data/PONIRUN.DTA';
const kUploadPath = '/tmp/upload.dta';
const kLockName = 'ponirun-knowledge';
const kStorageTimeoutMs = 5000;

const $ = (id) => document.getElementById(id);

const ponirunPage = (() => {
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const picture = context.createImageData(640, 400);
  const events = [];
  let wake = null;   // ends the program's wait, while it waits
  let audio = null;  // made at the first gesture: browsers start sound only after one
  let kept = false;  // the knowledge is in IndexedDB

  function post(kind, text) {
    events.push({ kind, text });
    if (wake) wake();
  }

  function notice(text) {
    const line = document.createElement('p');
    line.textContent = text;
    $('messages').append(line);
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

  function syncfs(populate) {
    return new Promise((resolve) => {
      try {
        FS.syncfs(populate, (error) => resolve(error ? String(error.message || error) : ''));
      } catch (error) {
        resolve(String(error.message || error));
      }
    });
  }

  function withTimeout(promise, ms) {
    return Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve('timed out'), ms))]);
  }

  function showOtherTab(text, button, action) {
    $('other-tab-text').textContent = text;
    $('take-over').textContent = button;
    $('take-over').onclick = action;
    $('other-tab').hidden = false;
  }

  // Another tab took the knowledge: this one stops and offers to take it back.
  function lost() {
    post(PageEvent.lost);
    showOtherTab('ぽにるんは別のタブに移りました。', 'このタブで話す', () => location.reload());
  }

  // Resolves once this tab holds the knowledge; while another holds it, the user may take over.
  function holdLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      const keep = () => {
        $('other-tab').hidden = true;
        resolve();
        return new Promise(() => {});  // held while the page lives
      };
      navigator.locks.request(kLockName, { ifAvailable: true }, (lock) => {
        if (lock) return keep();
        showOtherTab('ぽにるんは別のタブで開いています。', 'このタブで話す', () => {
          navigator.locks.request(kLockName, { steal: true }, keep).catch(lost);
        });
        return null;
      }).catch(lost);
    });
  }

  // /data: IndexedDB when the browser lets the page keep it, else memory that the page forgets.
  async function openKnowledge() {
    await holdLock();
    FS.mkdir('/data');
    let problem = '';
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, '/data');
      problem = await withTimeout(syncfs(true), kStorageTimeoutMs);
    } catch (error) {
      problem = String(error.message || error);
    }
    if (problem) {
      try { FS.unmount('/data'); } catch (error) { /* it was not mounted */ }
      FS.mount(MEMFS, {}, '/data');
      $('no-storage').hidden = false;
      console.warn('ponirun: no storage: ' + problem);
      return;
    }
    kept = true;
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
  }

  return {
    draw(rgba) {
      picture.data.set(rgba);
      context.putImageData(picture, 0, 0);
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
    startSound() {
      const Audio = window.AudioContext || window.webkitAudioContext;
      if (!audio && Audio) audio = new Audio();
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
    finished() {
      $('talk-again-box').hidden = false;
      $('talk-again').focus();
    },
    stopped() { $('line').disabled = true; },
    notice,
    store() { return kept ? syncfs(false) : Promise.resolve(''); },
    post,
    save,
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

const kSilentKeys = new Set(['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'NumLock', 'Tab',
  'Process', 'Unidentified', 'Dead', 'Compose', 'KanjiMode', 'HankakuZenkaku', 'Hiragana',
  'Katakana', 'Convert', 'NonConvert', 'Eisu', 'Romaji', 'AltGraph']);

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
    } else if (e.key.length > 1 && !kSilentKeys.has(e.key)) {
      ponirunPage.post(PageEvent.otherKey);
    }
  });
  line.addEventListener('input', (e) => { if (!e.isComposing) commit(); });
  line.addEventListener('compositionend', commit);
  // The field keeps the focus, but for the page's own controls.
  document.addEventListener('click', (e) => {
    if (!e.target.closest('button, input, label, a, #screen-text')) line.focus();
  });
  line.focus();
}

function setUpSound() {
  for (const gesture of ['keydown', 'pointerdown']) {
    document.addEventListener(gesture, ponirunPage.startSound, { capture: true });
  }
}

function setUpButtons() {
  const line = $('line');
  const then = (action) => () => { action(); line.focus(); };
  $('download').onclick = then(() => {
    let bytes;
    try {
      bytes = FS.readFile(kKnowledgePath);
    } catch (error) {
      ponirunPage.notice('まだ PONIRUN.DTA がありません。');
      return;
    }
    ponirunPage.save(bytes, 'PONIRUN.DTA', 'application/octet-stream');
  });
  $('upload').onclick = () => $('upload-file').click();
  $('upload-file').onchange = async () => {
    const file = $('upload-file').files[0];
    $('upload-file').value = '';
    if (!file) return;
    if (!confirm(`今の PONIRUN.DTA を「${file.name}」で置き換えますか？`)) return;
    FS.writeFile(kUploadPath, new Uint8Array(await file.arrayBuffer()));
    ponirunPage.post(PageEvent.upload);
    line.focus();
  };
  $('forget').onclick = then(() => {
    if (confirm('ぽにるんに覚えたことを全部忘れさせて、最初から始めますか？')) {
      ponirunPage.post(PageEvent.forget);
    }
  });
  $('screenshot').onclick = then(() => ponirunPage.post(PageEvent.screenshot));
  $('talk-again').onclick = then(() => {
    $('talk-again-box').hidden = true;
    ponirunPage.post(PageEvent.talkAgain);
  });
  $('show-text').onchange = () => $('screen-text').classList.toggle('hidden-text', !$('show-text').checked);
}

// The largest whole factor of the 640 × 400 screen that fits the window beside the controls.
function fitScreen() {
  const canvas = $('screen');
  const room = window.innerHeight - document.querySelector('main').offsetHeight + canvas.offsetHeight;
  const factor = Math.max(1, Math.floor(Math.min((window.innerWidth - 16) / 640, room / 400)));
  canvas.style.width = `${640 * factor}px`;
  canvas.style.height = `${400 * factor}px`;
}

function seedArguments() {
  const seed = new URLSearchParams(location.search).get('seed');
  return seed === null ? [] : ['--seed', seed];
}

setUpTyping();
setUpSound();
setUpButtons();
window.addEventListener('resize', fitScreen);
fitScreen();

var Module = {
  arguments: seedArguments(),
  print: (text) => console.log(text),
  printErr: (text) => ponirunPage.notice(text),
  onAbort: (what) => ponirunPage.notice('ponirun: ' + what),
  preRun: [() => {
    Module.addRunDependency('knowledge');
    ponirunPage.openKnowledge().then(() => Module.removeRunDependency('knowledge'));
  }],
};
