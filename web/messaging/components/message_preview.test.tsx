import { cleanup, render } from '@testing-library/react';
import fc from 'fast-check';
import { inlineSource } from '../lib/inline_nodes';
import { parseInline } from '../lib/inline_parser';
import { MessagePreview } from './message_preview';

/** Strings dense in the format's markers, so generated texts hit every rule and its failures. */
const PIECES = ['*', '**', '***', '~', '~~', '`', '```', '[', ']', '(', ')', '](', 'http://', 'https://x.dev',
  '<@', '>', '@', 'u1', 'a', ' ', '\n', '\t', 'é', '😀', '#', '- ', '> ', '.', '_', '-'];
const markedText = fc.array(fc.constantFrom(...PIECES), { maxLength: 40 }).map((parts) => parts.join(''));
const anyText = fc.oneof(markedText, fc.string({ maxLength: 60 }), fc.string({ unit: 'binary', maxLength: 30 }));

describe('live preview', () => {
  it('parses to nodes whose text is the input, for any input', () => {
    fc.assert(fc.property(anyText, (text) => inlineSource(parseInline(text)) === text), { numRuns: 5_000 });
  });

  it('draws exactly the typed text, character for character', () => {
    fc.assert(
      fc.property(anyText, (text) => {
        const { container } = render(<MessagePreview text={text} />);
        const shown = container.firstElementChild!.textContent;
        cleanup();
        return shown === text;
      }),
      { numRuns: 200 },
    );
  }, 30_000);

  it('keeps markers in place but transparent', () => {
    const { container } = render(<MessagePreview text="**b** [l](https://x.dev) `c` <@u1>" />);
    const transparent = [...container.querySelectorAll('.text-transparent')].map((e) => e.textContent);
    expect(transparent).toEqual(['**', '**', '[', '](https://x.dev)', '`', '`']);
    expect(container.querySelector('[style*="stroke"]')?.textContent).toBe('b');
    expect(container.querySelector('.underline')?.textContent).toBe('l');
    expect(container.querySelector('.bg-mention\\/15')?.textContent).toBe('<@u1>');
  });

  it('runs over fences too, without block rules', () => {
    const { container } = render(<MessagePreview text={'- a\n```js\nx\n```'} />);
    expect(container.querySelector('li, figure, pre')).toBeNull();
    expect(container.textContent).toBe('- a\n```js\nx\n```');
  });
});
