import * as Y from 'yjs';

/**
 * Comment anchors on a live file: relative positions of the shared text that follow later edits,
 * written as Base64 of Yjs's encoding, and their resolution back to a line range.
 */

function lineStarts(text: string): number[] {
  const starts = [0];
  for (let i = 0; i < text.length; i++) if (text[i] === '\n') starts.push(i + 1);
  return starts;
}

const toBase64 = (bytes: Uint8Array) => btoa(String.fromCharCode(...bytes));
const fromBase64 = (text: string) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

/** Index range of lines `startLine`..`endLine`: from the start of the first to the start of the line after the last (or the end). */
export function lineRangeIndices(text: string, startLine: number, endLine: number): { start: number; end: number } {
  const lines = text.split('\n');
  let start = 0;
  for (let i = 0; i < Math.min(startLine - 1, lines.length); i++) start += lines[i]!.length + 1;
  let end = start;
  for (let i = startLine - 1; i < Math.min(endLine, lines.length); i++) end += lines[i]!.length + (i < lines.length - 1 ? 1 : 0);
  return { start: Math.min(start, text.length), end: Math.min(end, text.length) };
}

export function codeAnchorsFor(text: Y.Text, startLine: number, endLine: number): { anchorStart: string; anchorEnd: string } {
  const { start, end } = lineRangeIndices(text.toString(), startLine, endLine);
  return {
    anchorStart: toBase64(Y.encodeRelativePosition(Y.createRelativePositionFromTypeIndex(text, start))),
    anchorEnd: toBase64(Y.encodeRelativePosition(Y.createRelativePositionFromTypeIndex(text, end))),
  };
}

/** The line holding an index: the first whose start plus length reaches it. */
function lineOf(starts: number[], textLength: number, index: number): number {
  for (let i = 0; i < starts.length; i++) {
    const lineEnd = i + 1 < starts.length ? starts[i + 1]! - 1 : textLength;
    if (lineEnd >= index) return i + 1;
  }
  return starts.length;
}

/** The current lines of an anchored range, or null when the anchors do not resolve in this document. */
export function resolveCodeAnchors(text: Y.Text, anchorStart: string | undefined, anchorEnd: string | undefined): { startLine: number; endLine: number } | null {
  if (!anchorStart || !anchorEnd || !text.doc) return null;
  try {
    const start = Y.createAbsolutePositionFromRelativePosition(Y.decodeRelativePosition(fromBase64(anchorStart)), text.doc);
    const end = Y.createAbsolutePositionFromRelativePosition(Y.decodeRelativePosition(fromBase64(anchorEnd)), text.doc);
    if (!start || !end || start.type !== text || end.type !== text) return null;
    const value = text.toString();
    const starts = lineStarts(value);
    const startLine = lineOf(starts, value.length, start.index);
    const endLine = Math.max(startLine, lineOf(starts, value.length, Math.max(end.index - 1, 0)));
    return { startLine, endLine };
  } catch {
    return null;
  }
}
