/** Reading AI answers and impact targets. */

export interface AnswerPiece {
  kind: 'text' | 'code';
  text: string;
}

/**
 * Splits an answer at each fence of three backticks (the fence's language word and the newline after
 * it are dropped). Pieces alternate text, code, text, ... starting with text; empty text pieces are left
 * out, code pieces are kept even when empty. The pieces are shown as text nodes, never as markup.
 */
export function splitAnswer(answer: string): AnswerPiece[] {
  const parts = answer.split(/```[A-Za-z0-9_+#.-]*\n?/);
  const out: AnswerPiece[] = [];
  parts.forEach((text, i) => {
    if (i % 2 === 1) out.push({ kind: 'code', text });
    else if (text.trim()) out.push({ kind: 'text', text });
  });
  return out;
}

/** A target with a "/" or ending in a dot and letters is a path; anything else is a symbol. */
export function impactTarget(target: string): { path: string } | { symbol: string } {
  return target.includes('/') || /\.[A-Za-z]+$/.test(target) ? { path: target } : { symbol: target };
}
