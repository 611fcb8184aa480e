// In the page (a plain script, run before the page's own in Chromium and once it has loaded in
// WebKitGTK): window.drawnTexts, every line of text drawn since, in order, with its time.
(() => {
  window.drawnTexts = [];
  new MutationObserver((records) => {
    for (const r of records) {
      for (const n of r.addedNodes) {
        if (n.nodeType === 1 && n.classList.contains('ui-line')) {
          window.drawnTexts.push({ text: n.textContent, at: performance.now() });
        }
      }
    }
  }).observe(document, { childList: true, subtree: true });
})();
