/**
 * highlight.js answers markup: escaped text inside <span class="hljs-...">. It is read here into React
 * elements, keeping only spans and their class names, so no markup is ever injected into the page.
 */
import type { ReactNode } from 'react';

const CLASS_TOKEN = /^[A-Za-z0-9_-]+$/;

export function markupToNodes(markup: string): ReactNode[] {
  const doc = new DOMParser().parseFromString(`<!doctype html><body>${markup}</body>`, 'text/html');
  return convert(doc.body.childNodes);
}

function convert(nodes: NodeListOf<ChildNode>): ReactNode[] {
  const out: ReactNode[] = [];
  nodes.forEach((node, key) => {
    if (node.nodeType === Node.TEXT_NODE) {
      out.push(node.textContent ?? '');
    } else if (node.nodeType === Node.ELEMENT_NODE && (node as Element).tagName === 'SPAN') {
      const className = ((node as Element).getAttribute('class') ?? '')
        .split(/\s+/)
        .filter((token) => CLASS_TOKEN.test(token))
        .join(' ');
      out.push(
        <span key={key} className={className || undefined}>
          {convert(node.childNodes)}
        </span>,
      );
    } else {
      out.push(node.textContent ?? '');
    }
  });
  return out;
}
