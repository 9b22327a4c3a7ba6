/**
 * Terminal output for display: escape sequences other than colours and styles (SGR) are removed, each
 * line keeps only what follows its last carriage return, other control characters are dropped, and
 * SGR sequences become styled spans. `cleanTerminalOutput` + `renderTerminalSpans` work on a whole
 * text; `TerminalStream` takes the output chunk by chunk, carrying an unfinished escape sequence, the
 * open style and the current line across chunks, and gives the same spans as a pass over the whole text.
 */

export const SGR_COLOURS: Readonly<Record<number, string>> = {
  30: '#6b7280', 31: '#f87171', 32: '#4ade80', 33: '#facc15', 34: '#60a5fa', 35: '#c084fc', 36: '#22d3ee', 37: '#e5e7eb',
  90: '#9ca3af', 91: '#fca5a5', 92: '#86efac', 93: '#fde047', 94: '#93c5fd', 95: '#d8b4fe', 96: '#67e8f9', 97: '#ffffff',
};

export interface TerminalStyle {
  color?: string;
  bold?: boolean;
  dim?: boolean;
  italic?: boolean;
  underline?: boolean;
}

export interface TerminalSpan extends TerminalStyle {
  text: string;
}

const ESC = '\u001b';
const SEQUENCES = /\u001b(?:\[[0-9;?]*([A-Za-z])|\][\s\S]*?(?:\u0007|\u001b\\)|[()][012]|[=><])/g;
const KEPT_SGR_OR_CONTROL = /(\u001b\[[0-9;?]*m)|[\u0000-\u0008\u000b-\u001f\u007f]/g;

/** The whole-text cleaning: non-SGR sequences out, text after the last carriage return of each line, controls out. */
export function cleanTerminalOutput(text: string): string {
  const kept = text.replace(SEQUENCES, (all, final: string | undefined) => (final === 'm' ? all : ''));
  const lines = kept.split('\n').map((line) => line.slice(line.lastIndexOf('\r') + 1));
  return lines.join('\n').replace(KEPT_SGR_OR_CONTROL, (all, sgr: string | undefined) => sgr ?? '');
}

/** Applies the parameters of one SGR sequence to a style. */
export function applySgr(style: TerminalStyle, params: string): TerminalStyle {
  let next = { ...style };
  for (const part of (params === '' ? '0' : params).split(';')) {
    const code = part === '' ? 0 : Number(part);
    if (code === 0) next = {};
    else if (code === 1) next.bold = true;
    else if (code === 2) next.dim = true;
    else if (code === 3) next.italic = true;
    else if (code === 4) next.underline = true;
    else if (code === 22) next = { ...next, bold: undefined, dim: undefined };
    else if (code === 23) next.italic = undefined;
    else if (code === 24) next.underline = undefined;
    else if (code === 39) next.color = undefined;
    else if (SGR_COLOURS[code]) next.color = SGR_COLOURS[code];
  }
  return next;
}

const sameStyle = (a: TerminalStyle, b: TerminalStyle) =>
  a.color === b.color && !!a.bold === !!b.bold && !!a.dim === !!b.dim && !!a.italic === !!b.italic && !!a.underline === !!b.underline;

function pushSpan(spans: TerminalSpan[], text: string, style: TerminalStyle): void {
  if (!text) return;
  const last = spans[spans.length - 1];
  if (last && sameStyle(last, style)) last.text += text;
  else spans.push({ text, ...compactStyle(style) });
}

function compactStyle(style: TerminalStyle): TerminalStyle {
  const out: TerminalStyle = {};
  if (style.color) out.color = style.color;
  if (style.bold) out.bold = true;
  if (style.dim) out.dim = true;
  if (style.italic) out.italic = true;
  if (style.underline) out.underline = true;
  return out;
}

/** Cleaned text to spans; neighbouring spans of one style are joined and empty ones left out. */
export function renderTerminalSpans(cleaned: string, start: TerminalStyle = {}): { spans: TerminalSpan[]; style: TerminalStyle } {
  const spans: TerminalSpan[] = [];
  let style = start;
  let at = 0;
  let text = '';
  while (at < cleaned.length) {
    const esc = cleaned.indexOf(`${ESC}[`, at);
    if (esc < 0) {
      text += cleaned.slice(at);
      break;
    }
    text += cleaned.slice(at, esc);
    const sgr = /^\u001b\[([0-9;]*)m/.exec(cleaned.slice(esc, esc + 64));
    if (sgr) {
      pushSpan(spans, text, style);
      text = '';
      style = applySgr(style, sgr[1]!);
      at = esc + sgr[0].length;
      continue;
    }
    // Any other sequence is skipped up to and including its first letter.
    const letter = cleaned.slice(esc + 2).search(/[A-Za-z]/);
    at = letter < 0 ? cleaned.length : esc + 2 + letter + 1;
  }
  pushSpan(spans, text, style);
  return { spans, style };
}

type Token = string | { sgr: string };
type Mode = 'ground' | 'esc' | 'csi' | 'osc' | 'osc-esc' | 'charset';

/** A control character that the cleaning drops (tab and newline stay; carriage returns are line operations). */
const dropped = (code: number) => code <= 0x08 || (code >= 0x0b && code <= 0x1f) || code === 0x7f;

/** Output taken chunk by chunk; `spans()` equals rendering the cleaned whole text so far. */
export class TerminalStream {
  private done: TerminalSpan[] = [];
  private style: TerminalStyle = {};
  private line: Token[] = [];
  private mode: Mode = 'ground';
  private pending = '';
  private text = '';

  push(chunk: string): void {
    for (let i = 0; i < chunk.length; i++) this.step(chunk[i]!);
    this.flushText();
  }

  /** The finished lines and the current one, with an unfinished sequence read as the whole-text pass reads it. */
  spans(): TerminalSpan[] {
    const out = this.done.map((s) => ({ ...s }));
    for (const s of this.tail()) pushSpan(out, s.text, s);
    return out;
  }

  /** Only the finished lines: they change only at their end (the last span may grow), never before it. */
  get finishedSpans(): readonly TerminalSpan[] {
    return this.done;
  }

  /** The spans after the finished lines: the current line, and an unfinished sequence read as plain text. */
  tail(): TerminalSpan[] {
    const probe = this.clone();
    probe.finishPending();
    const out = probe.done;
    let style = probe.style;
    for (const token of probe.line) {
      if (typeof token === 'string') pushSpan(out, token, style);
      else style = /^[0-9;]*$/.test(token.sgr) ? applySgr(style, token.sgr) : style;
    }
    return out;
  }

  private clone(): TerminalStream {
    const copy = new TerminalStream();
    copy.done = [];
    copy.style = { ...this.style };
    copy.line = [...this.line];
    copy.mode = this.mode;
    copy.pending = this.pending;
    return copy;
  }

  /** At the end of the text, an unfinished sequence is no sequence: its ESC is dropped and the rest read again. */
  private finishPending(): void {
    while (this.mode !== 'ground') {
      const rest = this.pending.slice(1);
      this.mode = 'ground';
      this.pending = '';
      for (const ch of rest) this.step(ch);
    }
    this.flushText();
  }

  private flushText(): void {
    if (this.text) {
      this.line.push(this.text);
      this.text = '';
    }
  }

  private step(ch: string): void {
    switch (this.mode) {
      case 'ground':
        if (ch === ESC) {
          this.mode = 'esc';
          this.pending = ch;
        } else if (ch === '\n') {
          this.flushText();
          this.endLine();
        } else if (ch === '\r') {
          this.text = '';
          this.line = [];
        } else if (!dropped(ch.charCodeAt(0))) this.text += ch;
        return;
      case 'esc':
        this.pending += ch;
        if (ch === '[') this.mode = 'csi';
        else if (ch === ']') this.mode = 'osc';
        else if (ch === '(' || ch === ')') this.mode = 'charset';
        else if (ch === '=' || ch === '>' || ch === '<') this.endSequence();
        else this.abort();
        return;
      case 'csi':
        if (/[0-9;?]/.test(ch)) this.pending += ch;
        else if (/[A-Za-z]/.test(ch)) {
          if (ch === 'm') {
            this.flushText();
            this.line.push({ sgr: this.pending.slice(2) });
          }
          this.endSequence();
        } else {
          this.abort();
          this.step(ch);
        }
        return;
      case 'osc':
        this.pending += ch;
        if (ch === '\u0007') this.endSequence();
        else if (ch === ESC) this.mode = 'osc-esc';
        return;
      case 'osc-esc':
        this.pending += ch;
        if (ch === '\\') this.endSequence();
        else if (ch !== ESC) this.mode = 'osc';
        return;
      case 'charset':
        if (ch === '0' || ch === '1' || ch === '2') this.endSequence();
        else {
          this.abort();
          this.step(ch);
        }
        return;
    }
  }

  private endSequence(): void {
    this.mode = 'ground';
    this.pending = '';
  }

  /** Not a sequence after all: the ESC is dropped, the characters after it are ordinary text. */
  private abort(): void {
    const rest = this.pending.slice(1);
    this.mode = 'ground';
    this.pending = '';
    for (const ch of rest) this.step(ch);
  }

  private endLine(): void {
    for (const token of this.line) {
      if (typeof token === 'string') pushSpan(this.done, token, this.style);
      else if (/^[0-9;]*$/.test(token.sgr)) this.style = applySgr(this.style, token.sgr);
    }
    pushSpan(this.done, '\n', this.style);
    this.line = [];
  }
}
