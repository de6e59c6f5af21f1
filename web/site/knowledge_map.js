// The map of what she knows, in a dialog over the page: each word a box, each stored sentence an
// arrow from its first word to its last labelled with the words between, the "は" arrows (the
// chains she reasons along) bold and blue and drawn left to right, the others dashed and grey.
// The program gives the graph; D3's force layout places the words. Fetched by the page only when
// the map is first asked for.
'use strict';

const knowledgeMapView = (() => {
  // More arrows than this make a map no one can follow: it opens around its busiest word.
  const kWholeMapArrows = 80;
  const kTicks = 600;
  const Marks = ['user', 'persona', 'focus'];
  const Texts = {
    title: 'ぽにるんが知っていること',
    close: '閉じる',
    legend: '青い太い矢印：「は」の文（ぽにるんがたどる鎖）　点線：ほかの文　' +
        '桃色：あなたの名前　黄色：ぽにるん　緑の枠：まわりを表示していることば',
    around: 'このことばのまわり：',
    show: '表示',
    whole: 'ぜんぶ',
    nothing: 'まだ何も知りません。',
    unknown: (word) => `「${word}」はどの文にもありません。`,
    focused: (word) => `「${word}」から矢印ふたつまでを表示しています。ことばを押すと、そのまわりを表示します。`,
    many: (arrows, word) => `文が ${arrows} あるので、「${word}」のまわりだけを表示しています。` +
        'ほかのことばを選ぶか「ぜんぶ」を押してください。',
    all: (words, arrows) => `ことば ${words}、文 ${arrows}。ことばを押すと、そのまわりを表示します。`,
  };

  let dialog = null;
  let ask = null;          // asks the program for the map around a word ('' for all of it)
  let wholeAsked = false;  // the visitor asked for all of a big map
  let asked = '';          // the word last asked for
  let wholeArrows = 0;     // the arrows of a big map that opened around a word

  function element(tag, properties, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
  }

  function askAround(word) {
    asked = word;
    wholeAsked = word === '';
    ask(word);
  }

  function makeDialog(closed) {
    const field = element('input', { id: 'map-focus', type: 'text', autocomplete: 'off' });
    field.setAttribute('list', 'map-words');
    const form = element('form', { id: 'map-form' },
      element('label', {}, Texts.around, field),
      element('datalist', { id: 'map-words' }),
      element('button', { type: 'submit' }, Texts.show),
      element('button', { id: 'map-whole', type: 'button', onclick: () => askAround('') },
        Texts.whole));
    form.onsubmit = (event) => {
      event.preventDefault();
      askAround(field.value.trim());
    };
    dialog = element('dialog', { id: 'map' },
      element('div', { id: 'map-head' },
        element('h2', { id: 'map-title' }, Texts.title),
        element('button', { id: 'map-close', type: 'button', onclick: () => dialog.close() },
          Texts.close)),
      element('p', { id: 'map-legend' }, Texts.legend),
      form,
      element('p', { id: 'map-note', role: 'status' }),
      element('div', { id: 'map-box' }));
    dialog.setAttribute('aria-labelledby', 'map-title');
    dialog.addEventListener('close', closed);
    document.body.append(dialog);
  }

  // The word to open a big map around: the one with the most arrows, the first of them.
  function busiestWord(graph) {
    const arrows = graph.words.map(() => 0);
    for (const [from, to] of graph.arrows) {
      ++arrows[from];
      if (to !== from) ++arrows[to];
    }
    return graph.words[arrows.indexOf(Math.max(...arrows))];
  }

  // The words placed by D3's force layout: the arrows pull their ends together, the words push
  // each other apart, and a "は" arrow's end is pushed to the right of its start and to its
  // height, so that a chain reads left to right (but for two words that are each other, which
  // would fight); boxes that overlap are moved apart. The same
  // graph is laid out the same way each time.
  function layOut(nodes, links) {
    nodes.forEach((node, i) => {
      const radius = 40 * Math.sqrt(i + 0.5);
      node.x = radius * Math.cos(i * 2.4);
      node.y = radius * Math.sin(i * 2.4);
    });
    const force = d3.layout.force().nodes(nodes).links(links).size([0, 0])
      .linkDistance((link) => 40 + (link.source.width + link.target.width) / 2 + link.labelWidth)
      .linkStrength((link) => (link.is ? 1 : 0.4))
      .charge(-900).chargeDistance(900).gravity(0.1).friction(0.85);
    force.on('tick', (event) => {
      for (const link of links) {
        if (!link.is || link.source === link.target || link.mutual) continue;
        const wanted = link.source.x + (link.source.width + link.target.width) / 2 + 40;
        const short = wanted - link.target.x;
        if (short > 0) {
          link.source.x -= short * event.alpha;
          link.target.x += short * event.alpha;
        }
        const rise = (link.target.y - link.source.y) * event.alpha;
        link.source.y += rise;
        link.target.y -= rise;
      }
      separate(nodes);
    });
    force.start();
    for (let tick = 0; tick < kTicks && !force.tick(); ++tick) {}
    force.stop();
  }

  // Each two boxes that overlap (with a margin) moved apart, each by half, the shorter way.
  function separate(nodes) {
    const margin = 6;
    for (let i = 0; i < nodes.length; ++i) {
      for (let j = i + 1; j < nodes.length; ++j) {
        const [a, b] = [nodes[i], nodes[j]];
        const dx = b.x - a.x;
        const dy = b.y - a.y;
        const across = (a.width + b.width) / 2 + margin - Math.abs(dx);
        const down = (a.height + b.height) / 2 + margin - Math.abs(dy);
        if (across <= 0 || down <= 0) continue;
        if (across < down) {
          const move = (dx < 0 ? -across : across) / 2;
          a.x -= move;
          b.x += move;
        } else {
          const move = (dy < 0 ? -down : down) / 2;
          a.y -= move;
          b.y += move;
        }
      }
    }
  }

  // Where an arrow from (x, y) toward (tx, ty) leaves the box of `node`.
  function edgeOfBox(node, tx, ty) {
    const dx = tx - node.x;
    const dy = ty - node.y;
    if (!dx && !dy) return [node.x, node.y];
    const t = Math.min(Math.abs(node.width / 2 / dx) || Infinity,
      Math.abs(node.height / 2 / dy) || Infinity);
    return [node.x + dx * Math.min(t, 1), node.y + dy * Math.min(t, 1)];
  }

  // An arrow's path and the middle of it: a curve bent aside by its place among the arrows
  // between the same two words, a loop for a word's arrow to itself.
  function shapeArrow(link) {
    const { source: s, target: t } = link;
    if (s === t) {
      const top = s.y - s.height / 2;
      const bend = 36 + 18 * link.rank;
      link.path = `M${s.x - 10},${top}C${s.x - 40},${top - bend} ${s.x + 40},${top - bend} ` +
          `${s.x + 10},${top}`;
      link.middle = [s.x, top - bend * 0.75 - 10];
      return;
    }
    const [a, b] = s.index < t.index ? [s, t] : [t, s];  // one side for both directions
    const length = Math.hypot(b.x - a.x, b.y - a.y) || 1;
    const bend = (link.rank - (link.of - 1) / 2) * 36;
    const cx = (s.x + t.x) / 2 - ((b.y - a.y) / length) * bend;
    const cy = (s.y + t.y) / 2 + ((b.x - a.x) / length) * bend;
    const [x0, y0] = edgeOfBox(s, cx, cy);
    const [x1, y1] = edgeOfBox(t, cx, cy);
    link.path = `M${x0},${y0}Q${cx},${cy} ${x1},${y1}`;
    link.middle = [(x0 + 2 * cx + x1) / 4, (y0 + 2 * cy + y1) / 4];
  }

  function draw(graph, box) {
    const width = box.clientWidth;
    const height = box.clientHeight;
    const svg = d3.select(box).append('svg').attr('id', 'map-picture')
      .attr('width', width).attr('height', height);
    svg.append('defs').selectAll('marker').data(['is', 'other']).enter().append('marker')
      .attr('id', (kind) => `map-head-${kind}`).attr('viewBox', '0 -5 10 10')
      .attr('refX', 9).attr('markerWidth', 7).attr('markerHeight', 7).attr('orient', 'auto')
      .append('path').attr('d', 'M0,-5L10,0L0,5Z');
    const world = svg.append('g');
    const nodes = graph.words.map((word, index) => ({
      word, index, marks: Marks.filter((mark) => graph[mark] === index).join(' '),
    }));
    // The arrows between the same two words, either way round, are told apart by their rank.
    const between = new Map();
    const links = graph.arrows.map(([from, to, label, is]) => {
      const pair = Math.min(from, to) + ' ' + Math.max(from, to);
      const rank = between.get(pair) || 0;
      between.set(pair, rank + 1);
      return { source: nodes[from], target: nodes[to], label, is, rank, pair };
    });
    const steps = new Set(links.filter((link) => link.is)
      .map((link) => link.source.index + '>' + link.target.index));
    for (const link of links) {
      link.of = between.get(link.pair);
      link.mutual = link.is && steps.has(link.target.index + '>' + link.source.index);
    }

    const arrows = world.append('g').selectAll('g').data(links).enter().append('g')
      .attr('class', (link) => 'map-arrow ' + (link.is ? 'is' : 'other'))
      .attr('data-from', (link) => link.source.word).attr('data-to', (link) => link.target.word);
    const words = world.append('g').selectAll('g').data(nodes).enter().append('g')
      .attr('class', (node) => 'map-word ' + node.marks).attr('data-word', (node) => node.word)
      .attr('data-marks', (node) => node.marks).attr('tabindex', 0).attr('role', 'button')
      .on('click', (node) => askAround(node.word))
      .on('keydown', (node) => { if (d3.event.key === 'Enter') askAround(node.word); });
    words.append('rect');
    words.append('text').attr('text-anchor', 'middle').attr('dy', '0.35em')
      .text((node) => node.word);
    words.each(function measure(node) {
      const size = this.querySelector('text').getBBox();
      node.width = size.width + 16;
      node.height = size.height + 10;
    });
    const labels = arrows.append('text').attr('class', 'map-label').attr('text-anchor', 'middle')
      .attr('dy', '0.35em').text((link) => link.label);
    labels.each(function measure(link) { link.labelWidth = this.getBBox().width; });

    layOut(nodes, links);
    links.forEach(shapeArrow);
    arrows.insert('path', 'text').attr('d', (link) => link.path)
      .attr('marker-end', (link) => `url(#map-head-${link.is ? 'is' : 'other'})`);
    labels.attr('x', (link) => link.middle[0]).attr('y', (link) => link.middle[1]);
    words.attr('transform', (node) => `translate(${node.x},${node.y})`);
    words.select('rect').attr('x', (node) => -node.width / 2).attr('y', (node) => -node.height / 2)
      .attr('width', (node) => node.width).attr('height', (node) => node.height)
      .attr('rx', 6).attr('ry', 6);

    // The whole map in sight at first, no larger than its own size; then dragged and zoomed.
    const bounds = world.node().getBBox();
    const scale = Math.min(1, (width - 16) / bounds.width, (height - 16) / bounds.height);
    const zoom = d3.behavior.zoom().scaleExtent([0.1, 4]).scale(scale)
      .translate([(width - bounds.width * scale) / 2 - bounds.x * scale,
        (height - bounds.height * scale) / 2 - bounds.y * scale])
      .on('zoom', () => world.attr('transform',
        `translate(${d3.event.translate})scale(${d3.event.scale})`));
    world.attr('transform', `translate(${zoom.translate()})scale(${zoom.scale()})`);
    svg.call(zoom);
  }

  function note(graph) {
    if (!graph.words.length) return asked ? Texts.unknown(asked) : Texts.nothing;
    if (graph.focus !== null) {
      return wholeAsked || asked ? Texts.focused(graph.words[graph.focus])
        : Texts.many(wholeArrows, graph.words[graph.focus]);
    }
    return Texts.all(graph.words.length, graph.arrows.length);
  }

  return {
    // Shows `graph` (the program's JSON); `asker` asks for the map around a word, `closed` is
    // called when the dialog closes.
    show(graph, asker, closed) {
      ask = asker;
      if (!dialog) makeDialog(closed);
      if (!dialog.open) {
        asked = '';
        wholeAsked = false;
        dialog.showModal();
      }
      // A big map opens around one word, unless all of it was asked for.
      if (graph.focus === null && !wholeAsked && !asked && graph.arrows.length > kWholeMapArrows) {
        wholeArrows = graph.arrows.length;
        ask(busiestWord(graph));
        return;
      }
      const shown = document.getElementById('map-picture');
      // A word of no sentence leaves the map as it was.
      if (asked && graph.focus === null && shown) {
        document.getElementById('map-note').textContent = Texts.unknown(asked);
        return;
      }
      const list = document.getElementById('map-words');
      list.replaceChildren(...graph.known.map((word) => element('option', { value: word })));
      document.getElementById('map-note').textContent = note(graph);
      if (shown) shown.remove();
      if (graph.words.length) draw(graph, document.getElementById('map-box'));
    },
  };
})();
