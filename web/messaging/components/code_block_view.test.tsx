import { act, fireEvent, render, screen } from '@testing-library/react';
import CodeBlockView from './code_block_view';
import { MessageFormatProvider } from './format_seams';
import { markupToNodes } from './highlighted_code';

const lines = (n: number) => Array.from({ length: n }, (_, i) => `line ${i + 1}`).join('\n');

describe('CodeBlockView', () => {
  it('shows 10 of 11 lines with a button for all, which toggles', () => {
    const { container } = render(<CodeBlockView code={lines(11)} language="" title="" />);
    expect(container.querySelector('pre')?.textContent).toBe(lines(10));
    fireEvent.click(screen.getByRole('button', { name: 'Show All (11 lines)' }));
    expect(container.querySelector('pre')?.textContent).toBe(lines(11));
    fireEvent.click(screen.getByRole('button', { name: 'Show less' }));
    expect(container.querySelector('pre')?.textContent).toBe(lines(10));
  });

  it('has no button at 10 lines and numbers the shown lines from 1', () => {
    const { container } = render(<CodeBlockView code={lines(10)} language="" title="" />);
    expect(screen.queryByRole('button', { name: /Show/ })).toBeNull();
    const gutter = container.querySelector('[aria-hidden="true"].select-none');
    expect([...gutter!.children].map((d) => d.textContent)).toEqual(['1', '2', '3', '4', '5', '6', '7', '8', '9', '10']);
  });

  it.each([
    ['javascript', 'const x = 1; // note', true],
    ['js', 'const x = 1;', true],
    ['html', '<div class="a">x</div>', true],
    ['', 'plain words', false],
    ['nosuchlanguage', 'const x = 1;', false],
  ])('highlights %j: %s', (language, code, coloured) => {
    const { container } = render(<CodeBlockView code={code} language={language} title="t" />);
    expect(container.querySelector('pre')?.textContent).toBe(code);
    expect(container.querySelector('pre span[class^="hljs-"]') !== null).toBe(coloured);
  });

  it('downloads the whole code as UTF-8 text under the file name', async () => {
    const save = vi.fn();
    render(
      <MessageFormatProvider saveBlobToDisk={save}>
        <CodeBlockView code={lines(12)} language="ts" title="a/b" />
      </MessageFormatProvider>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Download a b.ts' }));
    const [blob, fileName] = save.mock.calls[0]!;
    expect(fileName).toBe('a b.ts');
    expect(blob.type).toBe('text/plain;charset=utf-8');
    expect(await blob.text()).toBe(lines(12));
  });

  it('copies the whole code and says so for 2 seconds', async () => {
    vi.useFakeTimers();
    try {
      const copy = vi.fn().mockResolvedValue(undefined);
      render(
        <MessageFormatProvider copyToClipboard={copy}>
          <CodeBlockView code={lines(11)} language="" title="" />
        </MessageFormatProvider>,
      );
      await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Copy code' })));
      expect(copy).toHaveBeenCalledWith(lines(11));
      expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
      act(() => vi.advanceTimersByTime(1_999));
      expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
      act(() => vi.advanceTimersByTime(1));
      expect(screen.getByRole('button', { name: 'Copy code' })).toBeTruthy();
    } finally {
      vi.useRealTimers();
    }
  });

  it('does not claim a copy that failed', async () => {
    const copy = vi.fn().mockRejectedValue(new Error('denied'));
    render(
      <MessageFormatProvider copyToClipboard={copy}>
        <CodeBlockView code="x" language="" title="" />
      </MessageFormatProvider>,
    );
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Copy code' })));
    expect(screen.queryByRole('button', { name: 'Copied' })).toBeNull();
  });
});

describe('reading highlighter markup', () => {
  it('keeps spans and text, drops everything else to text', () => {
    const { container } = render(
      <code>{markupToNodes('<span class="hljs-keyword x&quot;">if</span> &lt;a&gt; <img src=x onerror="alert(1)"><b>b</b>')}</code>,
    );
    expect(container.querySelector('img, b')).toBeNull();
    expect(container.querySelector('span')?.className).toBe('hljs-keyword');
    expect(container.textContent).toBe('if <a> b');
  });
});
