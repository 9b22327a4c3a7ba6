/** A message's content read into blocks: code blocks from fences, and the text blocks between them. */
import { readBlocks, type TextBlock } from './blocks';
import { splitContent, type CodeBlock } from './fences';
import type { StepMeter } from './forward_search';

export type MessageBlock = TextBlock | { kind: 'code'; block: CodeBlock };

export function parseMessage(content: string, meter?: StepMeter): MessageBlock[] {
  const blocks: MessageBlock[] = [];
  for (const piece of splitContent(content)) {
    if (piece.kind === 'code') blocks.push({ kind: 'code', block: piece.block });
    else blocks.push(...readBlocks(piece.text, meter));
  }
  return blocks;
}
