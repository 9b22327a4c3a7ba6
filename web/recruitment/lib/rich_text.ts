/** Plain text from the AI assistant made into the editor's HTML, and HTML made into plain text. */

const escapeHtml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&#39;');

/** Inline marks on escaped text: **bold**, *italic*, `code`. */
function inline(text: string): string {
  return escapeHtml(text)
    .replace(/\*\*(.+?)\*\*/g, '<strong>$1</strong>')
    .replace(/\*(.+?)\*/g, '<em>$1</em>')
    .replace(/`(.+?)`/g, '<code>$1</code>');
}

/**
 * Line by line: "## " and "### " headings, "-", "*" or "•" items of a bulleted list, "1." or "1)"
 * items of a numbered list (consecutive items share a list; an empty line ends it), other lines
 * paragraphs. An empty result is one empty paragraph.
 */
export function textToRichText(text: string): string {
  const out: string[] = [];
  let open: 'ul' | 'ol' | null = null;
  const close = () => {
    if (open) out.push(`</${open}>`);
    open = null;
  };
  const item = (kind: 'ul' | 'ol', body: string) => {
    if (open !== kind) {
      close();
      out.push(`<${kind}>`);
      open = kind;
    }
    out.push(`<li><p>${inline(body)}</p></li>`);
  };
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (!line) {
      close();
      continue;
    }
    let m: RegExpExecArray | null;
    if (line.startsWith('### ')) {
      close();
      out.push(`<h3>${inline(line.slice(4))}</h3>`);
    } else if (line.startsWith('## ')) {
      close();
      out.push(`<h2>${inline(line.slice(3))}</h2>`);
    } else if ((m = /^[-*•]\s+(.*)$/.exec(line))) item('ul', m[1]!);
    else if ((m = /^\d+[.)]\s+(.*)$/.exec(line))) item('ol', m[1]!);
    else {
      close();
      out.push(`<p>${inline(line)}</p>`);
    }
  }
  close();
  return out.length ? out.join('') : '<p></p>';
}

/** Tags replaced by spaces, runs of spaces collapsed, trimmed, at most `max` characters. */
export function plainText(html: string | null | undefined, max = 1500): string {
  return (html ?? '').replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim().slice(0, max);
}
