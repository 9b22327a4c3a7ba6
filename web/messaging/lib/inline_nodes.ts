/** What the inline rules make of a run of text. Every node keeps its markers, so the source can be rebuilt. */

export type EmphasisStyle = 'boldItalic' | 'bold' | 'italic' | 'strike';

export type InlineNode =
  | { kind: 'text'; text: string }
  /** Inline code between one or three backticks (`marker`). */
  | { kind: 'code'; marker: string; code: string }
  | { kind: 'emphasis'; style: EmphasisStyle; marker: string; children: InlineNode[] }
  /** "[" label "](" url ")" */
  | { kind: 'link'; label: string; url: string }
  /** A bare http or https address. */
  | { kind: 'url'; url: string }
  /** A stored mention "<@" userId ">". */
  | { kind: 'mention'; userId: string }
  /** "@" followed by a typed name. */
  | { kind: 'nameMention'; name: string };

/** The text the nodes were read from, markers included. */
export function inlineSource(nodes: readonly InlineNode[]): string {
  let out = '';
  for (const node of nodes) {
    switch (node.kind) {
      case 'text':
        out += node.text;
        break;
      case 'code':
        out += node.marker + node.code + node.marker;
        break;
      case 'emphasis':
        out += node.marker + inlineSource(node.children) + node.marker;
        break;
      case 'link':
        out += `[${node.label}](${node.url})`;
        break;
      case 'url':
        out += node.url;
        break;
      case 'mention':
        out += `<@${node.userId}>`;
        break;
      case 'nameMention':
        out += `@${node.name}`;
        break;
    }
  }
  return out;
}
