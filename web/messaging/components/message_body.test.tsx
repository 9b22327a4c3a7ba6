import { fireEvent, render, screen, within } from '@testing-library/react';
import { MessageBody, type MessageBodyProps } from './message_body';
import { MessageFormatProvider } from './format_seams';

const USERS = new Map([
  ['u-ana', { firstName: 'Ana', lastName: 'Lee' }],
  ['u-bo', { firstName: 'Bo', lastName: '' }],
]);

function renderBody(content: string, props: Partial<MessageBodyProps> = {}) {
  return render(<MessageBody content={content} users={USERS} viewerId="u-bo" viewerMentionName="Bo" {...props} />);
}

describe('MessageBody', () => {
  it('makes two stars bold and one star italic, and leaves a lone star', () => {
    const { container } = renderBody('**bold** *it* a * b');
    expect(container.querySelector('strong')?.textContent).toBe('bold');
    expect(container.querySelector('em')?.textContent).toBe('it');
    expect(container.textContent).toBe('bold it a * b');
  });

  it.each([
    ['~a~ ~~b~~', 's', ['a', 'b']],
    ['***x***', 'strong > em', ['x']],
    ['`c` ```d```', 'code', ['c', 'd']],
  ])('%s renders %s', (content, selector, want) => {
    const { container } = renderBody(content);
    expect([...container.querySelectorAll(selector)].map((e) => e.textContent)).toEqual(want);
  });

  it('renders four stars as four stars', () => {
    expect(renderBody('****').container.textContent).toBe('****');
  });

  it('shows stored mentions by name, unknown users as @member, the viewer strongly', () => {
    const { container } = renderBody('<@u-ana> <@ghost> <@u-bo>');
    const chips = [...container.querySelectorAll('[data-mention]')];
    expect(chips.map((c) => c.textContent)).toEqual(['@Ana Lee', '@member', '@Bo']);
    expect(chips.map((c) => c.getAttribute('data-viewer'))).toEqual([null, null, 'true']);
  });

  it('highlights a typed name from its "@", also inside a word, strongly when it is the viewer', () => {
    const { container } = renderBody('mail a@b and @BO');
    const chips = [...container.querySelectorAll('[data-mention]')];
    expect(chips.map((c) => c.textContent)).toEqual(['@b', '@BO']);
    expect(chips.map((c) => c.getAttribute('data-viewer'))).toEqual([null, 'true']);
  });

  it('shows a link by its label and opens it through the opener without navigating', () => {
    const open = vi.fn();
    renderBody('read [the docs](https://docs.example.dev/x) now', { openExternalUrl: open });
    const link = screen.getByRole('link', { name: 'the docs' });
    expect(link.getAttribute('href')).toBe('https://docs.example.dev/x');
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(open).toHaveBeenCalledWith('https://docs.example.dev/x');
  });

  it('takes the opener from the provider', () => {
    const open = vi.fn();
    render(
      <MessageFormatProvider openExternalUrl={open}>
        <MessageBody content="see http://x.dev/a" users={USERS} />
      </MessageFormatProvider>,
    );
    fireEvent.click(screen.getByRole('link', { name: 'http://x.dev/a' }));
    expect(open).toHaveBeenCalledWith('http://x.dev/a');
  });

  it('without an opener, links open in a new tab without access to the page', () => {
    renderBody('see https://x.dev');
    const link = screen.getByRole('link', { name: 'https://x.dev' });
    expect(link.getAttribute('target')).toBe('_blank');
    expect(link.getAttribute('rel')).toBe('noopener noreferrer');
  });

  it.each([
    '[x](javascript:alert(1))',
    'javascript:alert(1)',
    '[x](data:text/html,<script>alert(1)</script>)',
    '[x](file:///etc/passwd)',
  ])('%s stays text', (content) => {
    const { container } = renderBody(content);
    expect(container.querySelector('a')).toBeNull();
    expect(container.textContent).toBe(content);
  });

  it('never turns message text into markup', () => {
    const content = '<img src=x onerror="alert(1)"> <script>alert(2)</script> <b>b</b>';
    const { container } = renderBody(content);
    expect(container.querySelector('img, script, b')).toBeNull();
    expect(container.textContent).toBe(content);
  });

  it('reads lists, headings and quotes', () => {
    const { container } = renderBody('# Title\n- a\n- b\n1. c\n> q\n#### no');
    expect(container.querySelector('[data-block="heading"]')?.textContent).toBe('Title');
    expect([...container.querySelectorAll('ul > li')].map((li) => li.textContent)).toEqual(['a', 'b']);
    expect([...container.querySelectorAll('ol > li')].map((li) => li.textContent)).toEqual(['c']);
    expect(container.querySelector('blockquote')?.textContent).toBe('q');
    expect(container.querySelector('p:last-child')?.textContent).toBe('#### no');
  });

  it.each([
    ['```js|Demo\nconst a = 1;\n```', 'Demo.js', 'const a = 1;'],
    ['```\nplain\n```', 'Untitled.txt', 'plain'],
    ['look:\n```python\nprint(1)\nprint(2)', 'Untitled.py', 'print(1)\nprint(2)'],
  ])('renders the fenced block of %j as a code view named %s', async (content, fileName, code) => {
    renderBody(content);
    const figure = (await screen.findByText(fileName, {}, { timeout: 5_000 })).closest('figure')!;
    expect(within(figure).getByRole('button', { name: `Download ${fileName}` })).toBeTruthy();
    expect(figure.querySelector('pre')?.textContent).toBe(code);
  });
});
