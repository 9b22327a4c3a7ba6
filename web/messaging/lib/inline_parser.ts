/**
 * The inline rules of message text, read left to right. At each position the first rule that applies
 * wins: inline code (three backticks, then one), emphasis, a [label](url) link, a bare http(s) address,
 * a stored mention, a typed name mention; anything else is plain text.
 *
 * Closing markers are found with forward searches that remember their last answer (ForwardSearch), so
 * the parse examines each character a bounded number of times whatever the input: many openers that
 * never close do not make it quadratic.
 */
import { isBlankCode, isNameCode, isUserIdCode } from './chars';
import { ForwardSearch, type StepMeter } from './forward_search';
import type { EmphasisStyle, InlineNode } from './inline_nodes';

const BACKTICK = 96;
const STAR = 42;
const TILDE = 126;
const OPEN_BRACKET = 91;
const LESS_THAN = 60;
const AT = 64;
const LOWER_H = 104;
const CLOSE_BRACKET = 93;
const OPEN_PAREN = 40;
const CLOSE_PAREN = 41;
const GREATER_THAN = 62;
const LINE_FEED = 10;

const EMPHASIS_BY_MARKER: Record<string, EmphasisStyle> = {
  '***': 'boldItalic',
  '**': 'bold',
  '*': 'italic',
  '~~': 'strike',
  '~': 'strike',
};

export function parseInline(text: string, meter: StepMeter = { steps: 0 }): InlineNode[] {
  return new InlineParser(text, meter).parseRange(0, text.length);
}

type SearchKind = '```' | '***' | '**' | '~~' | '`' | '*' | '~' | ']' | ')' | 'blank' | 'lineBreak';

class InlineParser {
  /** One remembered forward search per kind of closing text. */
  private readonly next: Record<SearchKind, ForwardSearch>;

  constructor(
    private readonly text: string,
    private readonly meter: StepMeter,
  ) {
    const at = (code: number) => (p: number) => text.charCodeAt(p) === code;
    const occurrence = (marker: string) => (p: number) => text.startsWith(marker, p);
    const search = (matches: (p: number) => boolean) => new ForwardSearch(text.length, matches, meter);
    this.next = {
      '```': search(occurrence('```')),
      '***': search(occurrence('***')),
      '**': search(occurrence('**')),
      '~~': search(occurrence('~~')),
      '`': search(at(BACKTICK)),
      '*': search((p) => this.isLone(p, STAR)),
      '~': search((p) => this.isLone(p, TILDE)),
      ']': search(at(CLOSE_BRACKET)),
      ')': search(at(CLOSE_PAREN)),
      blank: search((p) => isBlankCode(text.charCodeAt(p))),
      lineBreak: search(at(LINE_FEED)),
    };
  }

  parseRange(start: number, end: number): InlineNode[] {
    const { text } = this;
    const nodes: InlineNode[] = [];
    let textStart = start;
    const flushText = (upTo: number) => {
      if (upTo > textStart) nodes.push({ kind: 'text', text: text.slice(textStart, upTo) });
    };
    let i = start;
    while (i < end) {
      this.meter.steps++;
      const found = this.ruleAt(i, end);
      if (found) {
        flushText(i);
        nodes.push(found.node);
        i = found.end;
        textStart = i;
      } else {
        i++;
      }
    }
    flushText(end);
    return nodes;
  }

  private ruleAt(i: number, end: number): { node: InlineNode; end: number } | null {
    switch (this.text.charCodeAt(i)) {
      case BACKTICK:
        return this.code(i, end);
      case STAR:
      case TILDE:
        return this.emphasis(i, end);
      case OPEN_BRACKET:
        return this.link(i, end);
      case LOWER_H:
        return this.bareUrl(i, end);
      case LESS_THAN:
        return this.storedMention(i, end);
      case AT:
        return this.nameMention(i, end);
      default:
        return null;
    }
  }

  private code(i: number, end: number) {
    const { text } = this;
    if (this.has('```', i, end)) {
      const close = this.next['```'].next(i + 3);
      if (close > i + 3 && close + 3 <= end) {
        return { node: { kind: 'code', marker: '```', code: text.slice(i + 3, close) } as const, end: close + 3 };
      }
    }
    const close = this.next['`'].next(i + 1);
    if (close > i + 1 && close < end && this.nextLineBreak(i + 1) > close) {
      return { node: { kind: 'code', marker: '`', code: text.slice(i + 1, close) } as const, end: close + 1 };
    }
    return null;
  }

  private emphasis(i: number, end: number) {
    const { text } = this;
    const ch = text.charCodeAt(i);
    const longest = ch === STAR ? 3 : 2;
    let length = 1;
    while (length < longest && i + length < end && text.charCodeAt(i + length) === ch) length++;
    const marker = text.slice(i, i + length);
    const inner = i + length;
    let close: number;
    if (length > 1) {
      close = this.next[marker as SearchKind].next(inner);
      if (close === inner || close + length > end) return null;
    } else {
      close = this.next[marker as SearchKind].next(inner);
      if (close === inner || close >= end || this.nextLineBreak(inner) < close) return null;
    }
    const children = this.parseRange(inner, close);
    const style = EMPHASIS_BY_MARKER[marker]!;
    return { node: { kind: 'emphasis', style, marker, children } as const, end: close + length };
  }

  /** A one-character marker closes only where the same character is not directly before or after. */
  private isLone(p: number, ch: number): boolean {
    const { text } = this;
    return text.charCodeAt(p) === ch && text.charCodeAt(p - 1) !== ch && text.charCodeAt(p + 1) !== ch;
  }

  private link(i: number, end: number) {
    const { text } = this;
    const labelEnd = this.next[']'].next(i + 1);
    if (labelEnd >= end || this.nextLineBreak(i + 1) < labelEnd) return null;
    const urlStart = labelEnd + 2;
    if (text.charCodeAt(labelEnd + 1) !== OPEN_PAREN || !this.startsWebUrl(urlStart, end)) return null;
    const urlEnd = this.next[')'].next(urlStart);
    const blank = this.next.blank.next(urlStart);
    if (urlEnd >= end || blank < urlEnd) return null;
    const node = { kind: 'link', label: text.slice(i + 1, labelEnd), url: text.slice(urlStart, urlEnd) } as const;
    return { node, end: urlEnd + 1 };
  }

  private bareUrl(i: number, end: number) {
    if (!this.startsWebUrl(i, end)) return null;
    const { text } = this;
    let j = i;
    while (j < end) {
      const c = text.charCodeAt(j);
      if (c === CLOSE_PAREN || isBlankCode(c)) break;
      this.meter.steps++;
      j++;
    }
    return { node: { kind: 'url', url: text.slice(i, j) } as const, end: j };
  }

  private startsWebUrl(i: number, end: number): boolean {
    const { text } = this;
    return (
      (text.startsWith('http://', i) && i + 7 <= end) || (text.startsWith('https://', i) && i + 8 <= end)
    );
  }

  private storedMention(i: number, end: number) {
    const { text } = this;
    if (text.charCodeAt(i + 1) !== AT) return null;
    let j = i + 2;
    while (j < end && isUserIdCode(text.charCodeAt(j))) {
      this.meter.steps++;
      j++;
    }
    if (j === i + 2 || j >= end || text.charCodeAt(j) !== GREATER_THAN) return null;
    return { node: { kind: 'mention', userId: text.slice(i + 2, j) } as const, end: j + 1 };
  }

  private nameMention(i: number, end: number) {
    const { text } = this;
    let j = i + 1;
    while (j < end && isNameCode(text.charCodeAt(j), text[j]!)) {
      this.meter.steps++;
      j++;
    }
    if (j === i + 1) return null;
    return { node: { kind: 'nameMention', name: text.slice(i + 1, j) } as const, end: j };
  }

  private has(marker: string, i: number, end: number): boolean {
    return i + marker.length <= end && this.text.startsWith(marker, i);
  }

  private nextLineBreak(from: number): number {
    return this.next.lineBreak.next(from);
  }
}
