// Pure logic of the composer: recipients, the quoted block, bodies and ids.
import type { Address } from '../types';

const ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const NAMED = /^(.*)<([^<>]*)>$/;

/** A committed recipient text: "Name <address>" or an address; null when the address is not one. */
export function parseRecipient(text: string): Address | null {
  let value = text.trim();
  if (value.endsWith(',')) value = value.slice(0, -1).trim();
  const named = NAMED.exec(value);
  const address = (named ? named[2]! : value).trim();
  if (!ADDRESS.test(address)) return null;
  const name = named ? named[1]!.trim().replace(/^"|"$/g, '').trim() : '';
  return name ? { name, address } : { address };
}

/** Adds a recipient unless its address is already there (case-insensitive). */
export function addRecipient(list: readonly Address[], next: Address): Address[] {
  return list.some((a) => a.address.toLowerCase() === next.address.toLowerCase()) ? [...list] : [...list, next];
}

/** The visible text of HTML, read by an inert parser (nothing loads, nothing runs). */
export function textOfHtml(html: string): string {
  const doc = new DOMParser().parseFromString(html, 'text/html');
  return doc.body?.textContent ?? '';
}

export const QUOTE_LIMIT = 4000;

/** The quoted block of a reply or forward: a blank line, "---", then the message without tags, cut to 4,000 characters. */
export function quotedBlock(quoted: string | null | undefined): string {
  if (!quoted) return '';
  return `\n\n---\n${textOfHtml(quoted).slice(0, QUOTE_LIMIT)}`;
}

const escapeText = (line: string) => line.replace(/&/g, '&amp;').replace(/</g, '&lt;');

/** One div per line, for the editor. */
export const linesToDivs = (text: string) => text.split('\n').map((line) => `<div>${escapeText(line)}</div>`).join('');

/** One paragraph per non-empty line, for a draft without HTML. */
export const linesToParagraphs = (text: string) => text.split('\n').filter((line) => line.trim()).map((line) => `<p>${escapeText(line)}</p>`).join('');

/** The HTML of a draft: the editor's, else the text's lines as paragraphs, else the text itself. */
export function draftHtml(editorHtml: string, text: string): string {
  if (editorHtml.trim() && editorHtml !== '<p></p>') return editorHtml;
  return linesToParagraphs(text) || text;
}

export function composeWindowId(now = Date.now(), random = Math.random): string {
  const tail = Array.from({ length: 4 }, () => Math.floor(random() * 36).toString(36)).join('');
  return `c-${now}-${tail}`;
}

/** The window's title. */
export function composeTitle(replyKind: string | null | undefined, subject: string): string {
  const head = replyKind === 'forward' ? 'Forward' : replyKind === 'reply' || replyKind === 'replyAll' ? 'Reply' : 'New Message';
  return subject ? `${head} — ${subject}` : head;
}
