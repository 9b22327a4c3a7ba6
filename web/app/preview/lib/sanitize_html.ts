/**
 * Every piece of outside HTML the preview shows passes through here. The
 * sanitiser loads on first use. What comes out carries no scripts, event
 * handlers, frames, forms or style sheets; links open outside the app.
 */

const FORBIDDEN_TAGS = ['style', 'form', 'input', 'button', 'textarea', 'select', 'iframe', 'frame', 'object', 'embed', 'base', 'meta', 'link'];

export type Purifier = typeof import('dompurify').default;
let purifier: Promise<Purifier> | null = null;

/** The one sanitiser of the app, loaded on first use (the e-mail reader shares it). */
export function loadPurifier(): Promise<Purifier> {
  purifier ??= import('dompurify').then(({ default: DOMPurify }) => {
    DOMPurify.addHook('afterSanitizeAttributes', (node) => {
      if (node.tagName === 'A' && node.hasAttribute('href')) {
        node.setAttribute('target', '_blank');
        node.setAttribute('rel', 'noopener noreferrer');
      }
    });
    return DOMPurify;
  });
  return purifier;
}

export async function sanitizeHtml(html: string): Promise<string> {
  const DOMPurify = await loadPurifier();
  return DOMPurify.sanitize(html, {
    FORBID_TAGS: FORBIDDEN_TAGS,
    FORBID_ATTR: ['style', 'srcset', 'formaction'],
    ALLOW_DATA_ATTR: false,
  });
}

/** The body of an HTML document, sanitised. */
export async function sanitizedBodyOf(documentText: string): Promise<string> {
  const parsed = new DOMParser().parseFromString(documentText, 'text/html');
  return sanitizeHtml(parsed.body?.innerHTML ?? '');
}
