// In the page (a plain script, run before the page's own in Chromium and once it has loaded in
// WebKitGTK): window.onView(el), whether an element is on view.
(() => {
  // Whether an element is on view: displayed, not transparent, and its middle inside the clip of
  // every clipped ancestor (a turning leaf clips the pages to the curl; a page behind the leaf is
  // in the DOM but only its clipped corner shows).
  const mapOf = (box) => {
    // Where the box's local points land on screen: three probes give the affine map (transforms
    // of the box and its ancestors included).
    const at = (x, y) => {
      const probe = document.createElement('div');
      probe.style.cssText = `position:absolute;left:${x}px;top:${y}px;width:0;height:0;`;
      box.appendChild(probe);
      const r = probe.getBoundingClientRect();
      probe.remove();
      return [r.x, r.y];
    };
    const o = at(0, 0);
    const ex = at(1000, 0);
    const ey = at(0, 1000);
    return new DOMMatrix([(ex[0] - o[0]) / 1000, (ex[1] - o[1]) / 1000, (ey[0] - o[0]) / 1000,
      (ey[1] - o[1]) / 1000, o[0], o[1]]);
  };
  const figuresOf = (clip) => {
    const numbers = (t) => (t.match(/-?[\d.]+(e-?\d+)?/g) || []).map(Number);
    if (clip.startsWith('polygon(')) {
      const n = numbers(clip.replace(/^polygon\((evenodd|nonzero)?,?/, ''));
      return [n];
    }
    const path = /path\((?:evenodd,\s*)?"([^"]*)"/.exec(clip);
    if (!path) return null;
    return path[1].split(/[Mm]/).filter((f) => f.trim()).map((f) => numbers(f));
  };
  const inside = (figures, x, y) => {
    let hits = 0;
    for (const f of figures) {
      for (let i = 0, j = f.length - 2; i < f.length; j = i, i += 2) {
        const [xi, yi, xj, yj] = [f[i], f[i + 1], f[j], f[j + 1]];
        if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) hits += 1;
      }
    }
    return hits % 2 === 1;
  };
  const clipLets = (a, point) => {
    const clip = getComputedStyle(a).clipPath;
    const figures = clip && clip !== 'none' ? figuresOf(clip) : null;
    if (!figures) return true;
    const local = mapOf(a).inverse().transformPoint(point);
    return inside(figures, local.x, local.y);
  };
  // A flip page draws the page beneath its leaf under its face and its turning leaf: that page shows
  // only where neither covers it (the book's page pictures are opaque).
  const covered = (slot, point) => {
    for (const cover of slot.parentElement.children) {
      if (cover === slot || !['gridPage0', 'rectangleVisible'].includes(cover.dataset.name)) continue;
      if (!cover.checkVisibility()) continue;
      const r = cover.getBoundingClientRect();
      if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom) continue;
      if (clipLets(cover, point) && [...cover.querySelectorAll('[data-name="BookPage1"],[data-name="BookPage2"]')]
        .some((p) => p.checkVisibility())) return true;
    }
    return false;
  };
  // point (a DOMPoint): whether that point of the element shows, instead of its middle.
  window.onView = (el, point = null) => {
    if (!el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true })) return false;
    const r = el.getBoundingClientRect();
    if (r.right <= 0 || r.bottom <= 0 || r.left >= innerWidth || r.top >= innerHeight) return false;
    const mid = point || new DOMPoint(r.x + r.width / 2, r.y + r.height / 2);
    for (let a = el.parentElement; a && a !== document.body; a = a.parentElement) {
      if (!clipLets(a, mid)) return false;
      if (a.dataset.name === 'page2' && covered(a, mid)) return false;
    }
    return true;
  };
  // For the drawn-page check: whether a clip lets a point show.
  window.viewClip = { clipLets };
})();
