/**
 * Policy bodies: a small fixed subset of HTML (paragraphs, two heading levels, quotes, dividers, lists,
 * tables, bold/italic/underline/strike, hex colours and http(s)/mailto links), or plain text when the
 * body holds no "<". `serialisePolicy` writes it from an editing surface, `policyPlainText` reads it as
 * text, `parsePolicy` turns it into blocks for display. Nothing else in a body ever reaches the page.
 */

export type Align = 'left' | 'center' | 'right' | 'justify';

export interface Run {
  text: string;
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  color: string | null;
  link: string | null;
}

export type Block =
  | { type: 'paragraph' | 'h2' | 'h3' | 'quote'; align: Align; runs: Run[] }
  | { type: 'list'; ordered: boolean; items: Run[][] }
  | { type: 'table'; rows: Array<Array<{ runs: Run[]; head: boolean }>> }
  | { type: 'divider' };

/** A link target the format keeps: http://, https:// or mailto: followed by no blanks, quotes or angle brackets. */
export const LINK_RULE = /^(https?:\/\/|mailto:)[^\s"'<>]+$/i;

export const isAllowedLink = (target: string | null | undefined): target is string => typeof target === 'string' && LINK_RULE.test(target.trim());

const escapeText = (s: string) => s.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
const escapeAttr = (s: string) => escapeText(s).replaceAll('"', '&quot;');

/**
 * A colour as the format stores it: hex texts lower-cased, rgb()/rgba() as #rrggbb with each part
 * capped at 255; anything else is no colour.
 */
export function normaliseColour(value: string | null | undefined): string | null {
  const v = (value ?? '').trim().toLowerCase();
  if (/^#[0-9a-f]{3,8}$/.test(v)) return v;
  const m = /^rgba?\(\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*(?:,\s*[\d.]+%?\s*)?\)$/.exec(v);
  if (!m) return null;
  return `#${[m[1], m[2], m[3]].map((p) => Math.min(255, Math.round(Number(p))).toString(16).padStart(2, '0')).join('')}`;
}

const BLOCK_TAGS = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'UL', 'OL', 'LI', 'HR', 'BLOCKQUOTE', 'PRE', 'TABLE']);
const STYLE_TAG: Record<string, string> = { B: 'b', STRONG: 'b', I: 'i', EM: 'i', U: 'u', INS: 'u', S: 's', STRIKE: 's', DEL: 's' };
const DROPPED = new Set(['SCRIPT', 'STYLE', 'TEMPLATE', 'NOSCRIPT', 'IFRAME', 'OBJECT', 'EMBED', 'HEAD', 'TITLE', 'META', 'LINK']);
const TEXT_NODE = 3;
const ELEMENT_NODE = 1;

function alignmentOf(el: Element): Align {
  const style = (el.getAttribute('style') ?? '').toLowerCase();
  const fromStyle = /text-align\s*:\s*(center|right|justify|left)/.exec(style)?.[1];
  const fromAttr = (el.getAttribute('align') ?? '').toLowerCase();
  const found = fromStyle ?? fromAttr;
  return found === 'center' || found === 'right' || found === 'justify' ? found : 'left';
}

const alignAttr = (align: Align) => (align === 'left' ? '' : ` style="text-align: ${align}"`);

function colourOf(el: Element): string | null {
  if (el.tagName === 'FONT') {
    const c = normaliseColour(el.getAttribute('color'));
    if (c) return c;
  }
  const style = el.getAttribute('style') ?? '';
  const m = /(?:^|;)\s*color\s*:\s*([^;]+)/i.exec(style);
  return m ? normaliseColour(m[1]) : null;
}

function inline(node: Node, colour: string | null, link: string | null): string {
  if (node.nodeType === TEXT_NODE) return escapeText(node.textContent ?? '');
  if (node.nodeType !== ELEMENT_NODE) return '';
  const el = node as Element;
  if (DROPPED.has(el.tagName)) return '';
  if (el.tagName === 'BR') return '\n';
  let open = '';
  let close = '';
  const own = colourOf(el);
  let innerColour = colour;
  if (own && own !== colour) {
    open += `<font color="${own}">`;
    close = '</font>' + close;
    innerColour = own;
  }
  let innerLink = link;
  if (el.tagName === 'A') {
    const target = (el.getAttribute('href') ?? '').trim();
    if (isAllowedLink(target) && target !== link) {
      open += `<a href="${escapeAttr(target)}">`;
      close = '</a>' + close;
      innerLink = target;
    }
  }
  const tag = STYLE_TAG[el.tagName];
  if (tag) {
    open += `<${tag}>`;
    close = `</${tag}>` + close;
  }
  const content = Array.from(el.childNodes, (c) => inline(c, innerColour, innerLink)).join('');
  return open + content + close;
}

const inlineOf = (el: Element) => Array.from(el.childNodes, (c) => inline(c, null, null)).join('');
const isBlank = (s: string | null) => !s || s.trim() === '';

const hasBlockChild = (el: Element) => Array.from(el.children).some((c) => BLOCK_TAGS.has(c.tagName));
/** Text and inline elements (a link, a bold word) that sit beside blocks rather than inside one. */
const isLoose = (node: Node) =>
  node.nodeType === TEXT_NODE || (node.nodeType === ELEMENT_NODE && !BLOCK_TAGS.has((node as Element).tagName) && !DROPPED.has((node as Element).tagName) && !hasBlockChild(node as Element));

/**
 * Block-level children in order. Neighbouring loose text and inline elements make one paragraph
 * together, so a sentence whose last word was made a link stays one paragraph.
 */
function blocksOf(nodes: readonly Node[]): string {
  let out = '';
  let loose: Node[] = [];
  const flush = () => {
    if (loose.some((n) => !isBlank(n.textContent))) out += `<p>${loose.map((n) => inline(n, null, null)).join('')}</p>`;
    loose = [];
  };
  for (const node of nodes) {
    if (isLoose(node)) {
      loose.push(node);
      continue;
    }
    flush();
    out += block(node);
  }
  flush();
  return out;
}

function block(node: Node): string {
  if (node.nodeType === TEXT_NODE) return isBlank(node.textContent) ? '' : `<p>${escapeText(node.textContent ?? '')}</p>`;
  if (node.nodeType !== ELEMENT_NODE) return '';
  const el = node as Element;
  const tag = el.tagName;
  if (DROPPED.has(tag)) return '';
  if (tag === 'HR') return '<hr/>';
  if (tag === 'H1' || tag === 'H2') return `<h2${alignAttr(alignmentOf(el))}>${inlineOf(el)}</h2>`;
  if (/^H[3-6]$/.test(tag)) return `<h3${alignAttr(alignmentOf(el))}>${inlineOf(el)}</h3>`;
  if (tag === 'BLOCKQUOTE') return `<blockquote${alignAttr(alignmentOf(el))}>${inlineOf(el)}</blockquote>`;
  if (tag === 'UL' || tag === 'OL') {
    const name = tag.toLowerCase();
    const items = Array.from(el.childNodes, (c) => {
      if (c.nodeType === ELEMENT_NODE && (c as Element).tagName === 'LI') return `<li>${inlineOf(c as Element)}</li>`;
      if (c.nodeType === TEXT_NODE && !isBlank(c.textContent)) return `<li>${escapeText(c.textContent ?? '')}</li>`;
      return '';
    }).join('');
    return `<${name}>${items}</${name}>`;
  }
  if (tag === 'TABLE') {
    const rows: Element[] = [];
    for (const child of Array.from(el.children)) {
      if (child.tagName === 'TR') rows.push(child);
      else if (child.tagName === 'TBODY' || child.tagName === 'THEAD' || child.tagName === 'TFOOT') rows.push(...Array.from(child.children).filter((r) => r.tagName === 'TR'));
    }
    const body = rows.map((row) => {
      const cells = Array.from(row.children)
        .filter((c) => c.tagName === 'TD' || c.tagName === 'TH')
        .map((c) => {
          const name = c.tagName.toLowerCase();
          return `<${name}>${inlineOf(c)}</${name}>`;
        })
        .join('');
      return `<tr>${cells}</tr>`;
    });
    return `<table>${body.join('')}</table>`;
  }
  if (hasBlockChild(el)) return blocksOf(Array.from(el.childNodes));
  // The element's own colour and style (a coloured DIV, a loose B) stay with its content.
  const content = inline(el, null, null);
  return content === '' ? '' : `<p${alignAttr(alignmentOf(el))}>${content}</p>`;
}

/** The stored text of an editing surface: its children, block by block. */
export function serialisePolicy(root: Node): string {
  return blocksOf(Array.from(root.childNodes));
}

const NAMED: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: ' ' };

export function decodeEntities(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (all, name: string) => {
    if (name[0] === '#') {
      const code = name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return Number.isFinite(code) && code >= 0 && code <= 0x10ffff ? String.fromCodePoint(code) : all;
    }
    return NAMED[name.toLowerCase()] ?? all;
  });
}

/** The body as text: excerpts, word counts, descriptions. */
export function policyPlainText(body: string | null | undefined): string {
  const source = body ?? '';
  if (!source.includes('<')) return source;
  const text = source
    .replace(/<hr\b[^>]*>/gi, `\n${'─'.repeat(20)}\n`)
    .replace(/<br\b[^>]*>/gi, '\n')
    .replace(/<li\b[^>]*>/gi, '\n• ')
    .replace(/<t[dh]\b[^>]*>/gi, ' ')
    .replace(/<\/(tr|p|div|h[1-6]|ul|ol|blockquote|pre|table)\s*>/gi, '\n')
    .replace(/<[^>]*>/g, '');
  return decodeEntities(text)
    .replace(/[ \t]+\n/g, '\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}

/** The plain text's words (white-space separated). */
export const policyWordCount = (body: string | null | undefined): number => policyPlainText(body).split(/\s+/).filter(Boolean).length;

interface Style {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  color: string | null;
  link: string | null;
}

const PLAIN: Style = { bold: false, italic: false, underline: false, strike: false, color: null, link: null };

const attr = (tag: string, name: string): string | null => {
  const m = new RegExp(`\\s${name}\\s*=\\s*(?:"([^"]*)"|'([^']*)'|([^\\s>]+))`, 'i').exec(tag);
  return m ? decodeEntities(m[1] ?? m[2] ?? m[3] ?? '') : null;
};

const styleAlign = (tag: string): Align => {
  const m = /text-align\s*:\s*(center|right|justify|left)/i.exec(attr(tag, 'style') ?? '');
  return (m?.[1]?.toLowerCase() as Align | undefined) ?? 'left';
};

const hexColour = (tag: string): string | null => {
  const fromAttr = attr(tag, 'color');
  const fromStyle = /(?:^|;)\s*color\s*:\s*([^;]+)/i.exec(attr(tag, 'style') ?? '')?.[1];
  const value = (fromAttr ?? fromStyle ?? '').trim().toLowerCase();
  return /^#[0-9a-f]{3,8}$/.test(value) ? value : null;
};

const STYLE_OF: Record<string, keyof Pick<Style, 'bold' | 'italic' | 'underline' | 'strike'>> = {
  b: 'bold', strong: 'bold', i: 'italic', em: 'italic', u: 'underline', ins: 'underline', s: 'strike', strike: 'strike', del: 'strike',
};

/** The body's blocks for display. A body without "<" is one paragraph per line break kept as typed. */
export function parsePolicy(body: string | null | undefined): Block[] {
  const source = body ?? '';
  const blocks: Block[] = [];
  let current: { type: 'paragraph' | 'h2' | 'h3' | 'quote'; align: Align; runs: Run[] } | null = null;
  let list: { type: 'list'; ordered: boolean; items: Run[][] } | null = null;
  let item: Run[] | null = null;
  let table: { type: 'table'; rows: Array<Array<{ runs: Run[]; head: boolean }>> } | null = null;
  let row: Array<{ runs: Run[]; head: boolean }> | null = null;
  let cell: { runs: Run[]; head: boolean } | null = null;
  let style: Style = PLAIN;
  const stack: Array<{ tag: string; style: Style }> = [];

  const endBlock = () => {
    if (current && current.runs.some((r) => r.text !== '')) blocks.push(current);
    current = null;
  };
  const endList = () => {
    if (list) {
      if (item) list.items.push(item);
      blocks.push(list);
    }
    list = null;
    item = null;
  };
  const endTable = () => {
    if (table) {
      if (cell && row) row.push(cell);
      if (row) table.rows.push(row);
      blocks.push(table);
    }
    table = null;
    row = null;
    cell = null;
  };
  const target = (): Run[] => {
    if (cell) return cell.runs;
    if (item) return item;
    if (!current) current = { type: 'paragraph', align: 'left', runs: [] };
    return current.runs;
  };
  const addText = (text: string) => {
    if (!text) return;
    // White space between structural tags (a list's or table's own lines) is not content.
    if ((list && !item) || (table && !cell)) return;
    const runs = target();
    const last = runs[runs.length - 1];
    if (last && sameStyle(last, style)) last.text += text;
    else runs.push({ text, ...style });
  };

  const tokens = source.split(/(<[^>]*>)/);
  for (const token of tokens) {
    if (!token) continue;
    if (!token.startsWith('<')) {
      addText(decodeEntities(token));
      continue;
    }
    const m = /^<\s*(\/?)\s*([a-z0-9]+)/i.exec(token);
    if (!m) continue;
    const closing = m[1] === '/';
    const name = m[2]!.toLowerCase();
    if (name === 'hr') {
      endBlock();
      blocks.push({ type: 'divider' });
      continue;
    }
    if (name === 'br') {
      addText('\n');
      continue;
    }
    if (['p', 'div', 'pre', 'blockquote', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6'].includes(name)) {
      if (item || cell) continue; // a block inside a list item or cell only carries its text
      endBlock();
      if (!closing) {
        const type = name === 'blockquote' ? 'quote' : name === 'h1' || name === 'h2' ? 'h2' : /^h[3-6]$/.test(name) ? 'h3' : 'paragraph';
        current = { type, align: styleAlign(token), runs: [] };
      }
      continue;
    }
    if (name === 'ul' || name === 'ol') {
      endBlock();
      if (!closing) {
        endList();
        list = { type: 'list', ordered: name === 'ol', items: [] };
      } else endList();
      continue;
    }
    if (name === 'li') {
      if (!list) {
        endBlock();
        list = { type: 'list', ordered: false, items: [] };
      }
      if (item) list.items.push(item);
      item = closing ? null : [];
      continue;
    }
    if (name === 'table') {
      endBlock();
      if (!closing) {
        endTable();
        table = { type: 'table', rows: [] };
      } else endTable();
      continue;
    }
    if (name === 'tr' && table) {
      if (cell && row) row.push(cell);
      cell = null;
      if (row) table.rows.push(row);
      row = closing ? null : [];
      continue;
    }
    if ((name === 'td' || name === 'th') && table) {
      if (!row) row = [];
      if (cell) row.push(cell);
      cell = closing ? null : { runs: [], head: name === 'th' };
      continue;
    }
    if (name in STYLE_OF || name === 'font' || name === 'span' || name === 'a') {
      if (closing) {
        const at = stack.map((s) => s.tag).lastIndexOf(name);
        if (at >= 0) {
          style = stack[at]!.style;
          stack.length = at;
        }
        continue;
      }
      stack.push({ tag: name, style });
      const key = STYLE_OF[name];
      if (key) style = { ...style, [key]: true };
      else if (name === 'a') {
        const href = attr(token, 'href');
        if (isAllowedLink(href)) style = { ...style, link: href.trim() };
      } else {
        const c = hexColour(token);
        if (c) style = { ...style, color: c };
      }
    }
  }
  endBlock();
  endList();
  endTable();
  return blocks;
}

const sameStyle = (a: Style, b: Style) =>
  a.bold === b.bold && a.italic === b.italic && a.underline === b.underline && a.strike === b.strike && a.color === b.color && a.link === b.link;

/** Whether a body is plain text (shown as typed, line breaks kept). */
export const isPlainBody = (body: string | null | undefined): boolean => !(body ?? '').includes('<');

/**
 * What a plain text area sends for a body: text holding "<" goes in the format (escaped, one
 * paragraph per blank-line block, line breaks kept), so "<Employee Name>" is not read as a tag;
 * other text is sent as typed.
 */
export function bodyFromPlainText(text: string): string {
  if (!text.includes('<')) return text;
  return text
    .split(/\n\s*\n/)
    .map((part) => part.replace(/^\n+|\n+$/g, ''))
    .filter((part) => part.trim() !== '')
    .map((part) => `<p>${escapeText(part)}</p>`)
    .join('');
}
