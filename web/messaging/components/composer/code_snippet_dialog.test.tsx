import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Composer, type ComposerProps } from './composer';
import { COMPOSER_TEXT, SNIPPET_TEXT } from './composer_text';

const MEMBERS = [{ id: 'u_ana', name: 'Ana Lee' }];

async function openSnippet(onSend: ComposerProps['onSend']) {
  const user = userEvent.setup();
  render(<Composer members={MEMBERS} onSend={onSend} />);
  const box = screen.getByRole<HTMLTextAreaElement>('textbox', { name: COMPOSER_TEXT.messageBox });
  await user.type(box, 'kept');
  await user.click(screen.getByRole('button', { name: SNIPPET_TEXT.open }));
  await user.type(screen.getByRole('textbox', { name: SNIPPET_TEXT.titlePlaceholder }), 'Demo');
  await user.click(screen.getByRole('button', { name: SNIPPET_TEXT.autoDetect }));
  await user.type(screen.getByRole('textbox', { name: SNIPPET_TEXT.search }), 'java');
  await user.click(screen.getByRole('option', { name: 'JavaScript' }));
  await user.type(screen.getByRole('textbox', { name: SNIPPET_TEXT.code }), 'if (a) {{\n{Tab}b(){Enter}}  ');
  await user.type(screen.getByRole('textbox', { name: SNIPPET_TEXT.commentPlaceholder }), 'see @Ana Lee');
  await user.click(screen.getByRole('button', { name: SNIPPET_TEXT.share }));
  await act(async () => {});
  return { box };
}

describe('code snippet dialog', () => {
  it('sends the comment and the fenced code, leaves the box alone and closes', async () => {
    const onSend = vi.fn();
    const { box } = await openSnippet(onSend);
    expect(onSend).toHaveBeenCalledExactlyOnceWith('see <@u_ana>\n```javascript|Demo\nif (a) {\n  b()\n}\n```');
    expect(box.value).toBe('kept');
    expect(screen.queryByRole('dialog', { name: SNIPPET_TEXT.title })).toBeNull();
  });

  it('stays open with its fields when the send is refused', async () => {
    await openSnippet(vi.fn(async () => ({ status: 'failed' })));
    expect(screen.getByRole('dialog', { name: SNIPPET_TEXT.title })).toBeTruthy();
    expect(screen.getByRole<HTMLTextAreaElement>('textbox', { name: SNIPPET_TEXT.code }).value).toBe('if (a) {\n  b()\n}  ');
  });

  it('says when no language matches the search', async () => {
    const user = userEvent.setup();
    render(<Composer members={MEMBERS} onSend={vi.fn()} />);
    await user.click(screen.getByRole('button', { name: SNIPPET_TEXT.open }));
    await user.click(screen.getByRole('button', { name: SNIPPET_TEXT.autoDetect }));
    await user.type(screen.getByRole('textbox', { name: SNIPPET_TEXT.search }), 'cobol');
    expect(screen.getByText(SNIPPET_TEXT.noMatch)).toBeTruthy();
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual([SNIPPET_TEXT.autoDetect]);
  });
});
