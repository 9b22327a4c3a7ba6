/** The block rules of a text piece: lists, quotes, headings and paragraphs, read line by line. */
import type { InlineNode } from './inline_nodes';
import { parseInline } from './inline_parser';
import type { StepMeter } from './forward_search';

export type TextBlock =
  | { kind: 'paragraph'; content: InlineNode[] }
  | { kind: 'list'; ordered: boolean; start: number; items: InlineNode[][] }
  | { kind: 'quote'; content: InlineNode[] }
  | { kind: 'heading'; content: InlineNode[] };

const BULLET_LINE = /^[ \t]*[-*+][ \t]+(\S[\s\S]*)$/;
const NUMBERED_LINE = /^[ \t]*(\d+)[.)][ \t]+(\S[\s\S]*)$/;
const QUOTE_LINE = /^[ \t]*>[ \t]?([\s\S]*)$/;
const HEADING_LINE = /^ {0,3}#{1,3}[ \t]+(\S[\s\S]*)$/;

export function readBlocks(text: string, meter?: StepMeter): TextBlock[] {
  const blocks: TextBlock[] = [];
  let paragraph: string[] | null = null;
  let list: Extract<TextBlock, { kind: 'list' }> | null = null;

  const endParagraph = () => {
    if (paragraph) blocks.push({ kind: 'paragraph', content: parseInline(paragraph.join('\n'), meter) });
    paragraph = null;
  };

  for (const line of text.split(/\r?\n/)) {
    const bullet = BULLET_LINE.exec(line);
    const numbered = bullet ? null : NUMBERED_LINE.exec(line);
    if (bullet || numbered) {
      endParagraph();
      const ordered = numbered !== null;
      if (!list || list.ordered !== ordered) {
        list = { kind: 'list', ordered, start: numbered ? Number(numbered[1]) : 1, items: [] };
        blocks.push(list);
      }
      list.items.push(parseInline((bullet ?? numbered)![bullet ? 1 : 2]!, meter));
      continue;
    }
    list = null;
    const quote = QUOTE_LINE.exec(line);
    if (quote) {
      endParagraph();
      blocks.push({ kind: 'quote', content: parseInline(quote[1]!, meter) });
      continue;
    }
    const heading = HEADING_LINE.exec(line);
    if (heading) {
      endParagraph();
      blocks.push({ kind: 'heading', content: parseInline(heading[1]!, meter) });
      continue;
    }
    (paragraph ??= []).push(line);
  }
  endParagraph();
  return blocks;
}
