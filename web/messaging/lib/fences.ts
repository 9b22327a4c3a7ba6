/** Fenced code blocks: the message is split at every three backticks; odd pieces are code. */

export interface CodeBlock {
  code: string;
  /** Lower-cased language word, or "" when the head names none. */
  language: string;
  title: string;
}

export type ContentPiece = { kind: 'text'; text: string } | { kind: 'code'; block: CodeBlock };

const FENCE = '```';

/** The characters of a language word; blanks around it are allowed. */
const LANGUAGE_WORD = /^[A-Za-z0-9_+.#-]*$/;

/**
 * Splits message content into text and code pieces. Empty text pieces are skipped; an opening fence
 * without a closing one makes the rest of the message code. The line break that ends a text piece
 * before a fence, and the one right after a closing fence, belong to the fence lines and are dropped.
 */
export function splitContent(content: string): ContentPiece[] {
  const parts = content.split(FENCE);
  const pieces: ContentPiece[] = [];
  parts.forEach((part, index) => {
    if (index % 2 === 1) {
      pieces.push({ kind: 'code', block: readCodePiece(part) });
      return;
    }
    let text = part;
    if (index > 0) text = text.replace(/^\r?\n/, '');
    if (index < parts.length - 1) text = text.replace(/\r?\n$/, '');
    if (text !== '') pieces.push({ kind: 'text', text });
  });
  return pieces;
}

/** Reads the head line of a code piece: "js|Demo" gives language "js" and title "Demo". */
export function readCodePiece(piece: string): CodeBlock {
  const lineBreak = piece.indexOf('\n');
  if (lineBreak === -1) return { code: piece, language: '', title: '' };
  const head = piece.slice(0, lineBreak).replace(/\r$/, '');
  const bar = head.indexOf('|');
  const language = (bar === -1 ? head : head.slice(0, bar)).trim();
  if (!LANGUAGE_WORD.test(language)) return { code: piece, language: '', title: '' };
  const code = piece.slice(lineBreak + 1).replace(/\r?\n$/, '');
  return { code, language: language.toLowerCase(), title: bar === -1 ? '' : head.slice(bar + 1).trim() };
}
