// Mail bodies are outside input: every HTML body passes the app's sanitiser before it is shown,
// and remote content (images, backgrounds, styles that load URLs) stays off until the member asks.
import { loadPurifier } from '../../app/preview';

const FORBID_TAGS = ['style', 'iframe', 'object', 'embed', 'form', 'input', 'button', 'meta', 'link', 'base'];
const URL_ATTRIBUTES = ['src', 'srcset', 'background', 'poster', 'data', 'action', 'formaction'];
const REMOTE = /^\s*(?:https?:|\/\/|ftp:)/i;

export interface SanitizedBody {
  html: string;
  /** How many remote resources were held back. */
  blocked: number;
}

function holdBackRemote(root: DocumentFragment): number {
  let blocked = 0;
  for (const element of root.querySelectorAll('*')) {
    for (const name of URL_ATTRIBUTES) {
      const value = element.getAttribute(name);
      if (value !== null && (name === 'srcset' || REMOTE.test(value))) {
        element.removeAttribute(name);
        blocked++;
      }
    }
    const style = element.getAttribute('style');
    if (style && /url\s*\(|@import|expression\s*\(/i.test(style)) {
      element.removeAttribute('style');
      blocked++;
    }
  }
  return blocked;
}

/** The body with scripts, frames, forms, style sheets, event handlers and `srcdoc` removed; links keep their target. */
export async function sanitizeEmailHtml(html: string, options: { allowRemote?: boolean } = {}): Promise<SanitizedBody> {
  const DOMPurify = await loadPurifier();
  const fragment = DOMPurify.sanitize(html, {
    USE_PROFILES: { html: true },
    FORBID_TAGS,
    FORBID_ATTR: ['srcdoc'],
    ADD_ATTR: ['target'],
    RETURN_DOM_FRAGMENT: true,
  });
  if (!fragment) return { html: '', blocked: 0 };
  const blocked = options.allowRemote ? 0 : holdBackRemote(fragment);
  const holder = document.createElement('div');
  holder.appendChild(fragment);
  return { html: holder.innerHTML, blocked };
}
