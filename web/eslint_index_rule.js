// Inside web/app, another sub-folder is imported through its index.ts ('../navigation'), never
// through one of its inner files ('../navigation/app_store'): a folder's index is its whole surface.
// A few named imports may reach an inner file where the index would load the importer back.
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const appRoot = join(dirname(fileURLToPath(import.meta.url)), 'app');

/** The sub-folder of web/app a path lies in ('navigation'), or null for app's own files and paths outside it. */
function areaOf(path) {
  const inside = relative(appRoot, path);
  if (inside.startsWith('..') || !inside.includes(sep)) return null;
  return inside.split(sep)[0];
}

export const appIndexImports = {
  meta: {
    type: 'problem',
    docs: { description: 'Inside web/app, import another sub-folder through its index.ts only.' },
    schema: [
      {
        type: 'object',
        properties: {
          // importing file (relative to web/app) -> the inner modules it may import (relative to web/app, no extension)
          exceptions: { type: 'object', additionalProperties: { type: 'array', items: { type: 'string' } } },
        },
        additionalProperties: false,
      },
    ],
    messages: { inner: "Import '{{area}}' through its index.ts ('{{index}}'), not its inner file." },
  },
  create(context) {
    const file = context.filename;
    const from = areaOf(file);
    if (from === null) return {};
    const allowed = new Set(context.options[0]?.exceptions?.[relative(appRoot, file).split(sep).join('/')] ?? []);
    const check = (node) => {
      // A lazy import() of a literal path is held to the same rule as a static one.
      const source = node.source?.type === 'TemplateLiteral' && node.source.expressions.length === 0 ? node.source.quasis[0].value.cooked : node.source?.value;
      if (typeof source !== 'string' || !source.startsWith('.')) return;
      const target = join(dirname(file), source);
      const area = areaOf(target);
      if (area === null || area === from) return;
      if (relative(join(appRoot, area), target) === '') return;
      if (allowed.has(relative(appRoot, target).split(sep).join('/'))) return;
      const index = source.slice(0, source.length - relative(join(appRoot, area), target).length - 1);
      context.report({ node: node.source, messageId: 'inner', data: { area, index } });
    };
    return { ImportDeclaration: check, ExportNamedDeclaration: check, ExportAllDeclaration: check, ImportExpression: check };
  },
};
