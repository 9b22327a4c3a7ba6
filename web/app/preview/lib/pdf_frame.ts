/**
 * A PDF is shown from a blob: address whose content type is forced to
 * application/pdf, whatever the server said, so bytes that are really HTML
 * or SVG are never rendered as a page. The frame is sandboxed with no
 * permissions: no scripts, a unique origin, no access to the app's page or
 * its bridge, no navigation of the app's window, no pop-ups.
 */
export const PDF_CONTENT_TYPE = 'application/pdf';
export const PDF_FRAME_SANDBOX = '';

export function asPdfBlob(blob: Blob): Blob {
  return blob.type === PDF_CONTENT_TYPE ? blob : new Blob([blob], { type: PDF_CONTENT_TYPE });
}
