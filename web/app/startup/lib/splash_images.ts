// The page opens with the splash's picture behind it (index.html's own style and image preloads), so
// the window is never blank before the first render. Once the splash has gone it is not drawn again:
// the page lets go of it (the background and the preloads that hold the images), so WebKit can drop
// the decoded picture instead of keeping it for the whole session.

/** Marks the page as past its splash (index.html then draws no picture behind it) and drops the image preloads. */
export function releaseSplashImages(doc: Document = document): void {
  doc.documentElement.dataset.started = '';
  for (const link of doc.querySelectorAll('link[rel="preload"][as="image"]')) link.remove();
}
