/**
 * Names of stored files and drive folders. A name is shown in lists, written into download headers
 * and saved to disk under it, so it may hold no control characters or line breaks, no
 * bidirectional controls (a right-to-left override makes "invoice\u202Efdp.exe" read as a PDF),
 * no path separators, and may not be "." or "..".
 */

/** Control characters (C0, DEL, C1) and the line and paragraph separators. */
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/u;
/** Marks, embeddings, overrides and isolates that change the direction text is shown in. */
const BIDI = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/u;

/** What is wrong with a name, as the end of a sentence that begins with the field's name; null when nothing is. */
export function nodeNameProblem(name: string): string | null {
  if (CONTROL.test(name)) return 'must not contain control characters or line breaks';
  if (BIDI.test(name)) return 'must not contain bidirectional control characters (such as U+202E)';
  if (/[\\/]/.test(name)) return 'must not contain path separators';
  if (name === '.' || name === '..') return 'must not be "." or ".."';
  return null;
}
