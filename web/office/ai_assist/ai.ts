/** Office AI help: the request, what goes into it from each editor, and how its answer is taken apart. */
import { apiRequest } from '../../app/api';

export interface OfficeAiRequest {
  prompt: string;
  sourceText?: string;
  system?: string;
}

export const requestOfficeAi = (body: OfficeAiRequest) => {
  const sent: Record<string, string> = { prompt: body.prompt };
  if (body.sourceText) sent.sourceText = body.sourceText;
  if (body.system) sent.system = body.system;
  return apiRequest<{ result: string }>('/ai/office', { method: 'POST', body: sent });
};

const countOf = (text: string, ch: string) => [...text].filter((c) => c === ch).length;

/** The formula in an answer: the first line that, from its first "=", reads as one (closing brackets kept only while they close something). */
export function extractFormula(answer: string): string | null {
  for (const raw of answer.split(/\r?\n/)) {
    const line = raw.trim().replace(/^`+|`+$/g, '').trim();
    const at = line.indexOf('=');
    if (at === -1) continue;
    let formula = line.slice(at).trimEnd().replace(/[.,;:!?]+$/, '');
    for (let changed = true; changed;) {
      changed = false;
      for (const [open, close] of [['(', ')'], ['[', ']']] as const) {
        if (formula.endsWith(close) && countOf(formula, close) > countOf(formula, open)) {
          formula = formula.slice(0, -1);
          changed = true;
        }
      }
    }
    if (/^=[A-Za-z0-9_(]/.test(formula)) return formula;
  }
  return null;
}

const escapeHtml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** An answer as HTML: paragraphs at blank lines, line breaks inside them, every character of the text kept as text. */
export function plainTextToHtml(text: string): string {
  return text.trim().split(/(?:\r?\n){2,}/).filter((p) => p.trim())
    .map((p) => `<p>${escapeHtml(p).replace(/\r?\n/g, '<br>')}</p>`).join('');
}

// ---- the spreadsheet ----

export const SHEET_SYSTEM = 'You are a spreadsheet assistant. The formula engine supports arithmetic and comparison operators, absolute or relative cell references, ranges, and SUM, SUMIF, SUMPRODUCT, AVERAGE, AVG, MIN, MAX, COUNT, COUNTA, COUNTIF, PRODUCT, INT, RAND, RANDBETWEEN, ABS, SQRT, POWER, MOD, ROUND, ROUNDUP, ROUNDDOWN, IF, AND, OR and NOT. When asked for a formula, output only the formula starting with = and nothing else.';
export const SHEET_EXPLAIN = 'Explain what the selected spreadsheet range contains. Answer concisely in plain text — patterns, totals, anything notable.';
export const sheetSuggestPrompt = (cell: string) => `Suggest a formula for the active cell ${cell} based on the selected data. Return only the formula starting with =.`;
const SHEET_ROWS = 30;
const SHEET_COLUMNS = 15;

/** The context of a spreadsheet ask: the active cell, the range and up to 30 × 15 of its shown values as TSV. */
export function sheetContext(cell: string, range: string, values: readonly (readonly string[])[]): string {
  const rows = values.slice(0, SHEET_ROWS).map((row) => row.slice(0, SHEET_COLUMNS).join('\t'));
  return `Active cell: ${cell}. Selected range ${range} as TSV:\n${rows.join('\n')}`;
}

// ---- the document editor ----

export const DOC_IMPROVE = 'Rewrite the following text to improve clarity, grammar and flow. Return only the rewritten text with no commentary.';
export const DOC_CONTINUE = 'Continue writing this document naturally from where it ends. Return only the continuation text — no commentary, no repetition of what is already written.';
export const DOC_SUMMARIZE = 'Summarize the following document text as a few concise bullet points. Return only the summary.';
const DOC_CONTEXT = 8_000;
const DOC_SUMMARY_SOURCE = 12_000;

/** The selection, else the last 8,000 characters of the document. */
export const docContext = (selection: string, text: string) => selection || text.slice(-DOC_CONTEXT);
/** What "Summarize" reads: the selection, else the first 12,000 characters. */
export const docSummarySource = (selection: string, text: string) => selection || text.slice(0, DOC_SUMMARY_SOURCE);

// ---- the presentation editor ----

export const SLIDES_SYSTEM = 'You are a presentation writing assistant. Keep slide copy concise and punchy — short phrases, not paragraphs. Return only the requested text with no commentary or quotes.';
export const SLIDES_IMPROVE = 'Rewrite the selected element\'s text to be clearer and more engaging for a presentation slide. Return only the new text.';
export const SLIDES_SHORTEN = 'Shorten the selected element\'s text to its essence for a presentation slide. Return only the new text.';
const SLIDES_CONTEXT = 8_000;

/** The texts of the current slide, and the selected element's text when one is selected. */
export function slidesContext(slide: number, count: number, texts: readonly string[], selected?: string | null): string {
  const lines = [`Slide ${slide} of ${count} — all text on the slide:`, ...texts.filter((t) => t.trim()).map((t) => `- ${t}`)];
  if (selected) lines.push('', 'Selected element text:', selected);
  return lines.join('\n').slice(0, SLIDES_CONTEXT);
}
