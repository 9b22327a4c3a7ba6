// The walls of the static imports hold for the lazy ones too: `import('../<feature>/<inner>')` is
// judged by the same patterns ({ regex, message }) as `import ... from` under no-restricted-imports,
// which sees only static imports. Only a literal path can be judged; a computed one is left alone.
export const dynamicImports = {
  meta: {
    type: 'problem',
    docs: { description: 'Apply the import walls (regex patterns) to dynamic import() as well.' },
    schema: [
      {
        type: 'object',
        properties: {
          patterns: {
            type: 'array',
            items: {
              type: 'object',
              properties: { regex: { type: 'string' }, message: { type: 'string' } },
              required: ['regex', 'message'],
              additionalProperties: false,
            },
          },
        },
        additionalProperties: false,
      },
    ],
    messages: { walled: "'{{source}}' is walled off: {{message}}" },
  },
  create(context) {
    const patterns = (context.options[0]?.patterns ?? []).map(({ regex, message }) => ({ test: new RegExp(regex), message }));
    return {
      ImportExpression(node) {
        const source = literalPath(node.source);
        if (source === null) return;
        const hit = patterns.find((pattern) => pattern.test.test(source));
        if (hit) context.report({ node: node.source, messageId: 'walled', data: { source, message: hit.message } });
      },
    };
  },
};

/** The path a literal (or a template without expressions) names, else null. */
function literalPath(node) {
  if (node.type === 'Literal' && typeof node.value === 'string') return node.value;
  if (node.type === 'TemplateLiteral' && node.expressions.length === 0) return node.quasis[0].value.cooked;
  return null;
}

