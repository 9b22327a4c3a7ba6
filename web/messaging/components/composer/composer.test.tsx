import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Composer, type ComposerProps } from './composer';
import { COMPOSER_TEXT } from './composer_text';
import { memoryDraftStore } from './draft_store';

const MEMBERS = [
  { id: 'u_ana', name: 'Ana Lee' },
  { id: 'u_bo', name: 'Bo Park' },
  { id: 'u_dan', name: 'Dan' },
];

function setup(props: Partial<ComposerProps> = {}) {
  const onSend = vi.fn<ComposerProps['onSend']>();
  const user = userEvent.setup();
  const view = render(<Composer members={MEMBERS} onSend={onSend} {...props} />);
  const box = screen.getByRole<HTMLTextAreaElement>('textbox', { name: COMPOSER_TEXT.messageBox });
  return { onSend: (props.onSend as typeof onSend | undefined) ?? onSend, user, box, ...view };
}

describe('composer: sending', () => {
  it('sends the trimmed text on Enter and clears the box; Shift+Enter makes a new line', async () => {
    const { user, box, onSend } = setup();
    await user.type(box, '  one{Shift>}{Enter}{/Shift}two  {Enter}');
    expect(onSend).toHaveBeenCalledExactlyOnceWith('one\ntwo');
    expect(box.value).toBe('');
  });

  it.each(['   ', '\n\n', ' \t '])('sends nothing for the blank text %j', async (blank) => {
    const { user, box, onSend } = setup();
    await user.click(box);
    await user.paste(blank);
    await user.keyboard('{Enter}');
    expect(onSend).not.toHaveBeenCalled();
    expect(screen.getByRole<HTMLButtonElement>('button', { name: COMPOSER_TEXT.send }).disabled).toBe(true);
  });

  it.each([
    ['resolves as failed', () => Promise.resolve({ status: 'failed' })],
    ['rejects', () => Promise.reject(new Error('refused'))],
    ['throws', () => { throw new Error('refused'); }],
  ])('puts the typed text back when the send %s', async (_name, answer) => {
    const drafts = memoryDraftStore();
    const onSend = vi.fn(answer);
    const { user, box } = setup({ onSend, drafts, draftKey: 'channel:c1' });
    await user.type(box, 'hi @Ana Lee{Enter}');
    await act(async () => {});
    expect(onSend).toHaveBeenCalledWith('hi <@u_ana>');
    expect(box.value).toBe('hi @Ana Lee');
    expect(drafts.load('channel:c1')).toBe('hi @Ana Lee');
  });

  it('keeps the box cleared when the send went through or was queued', async () => {
    const { user, box } = setup({ onSend: vi.fn(async () => ({ status: 'queued' })) });
    await user.type(box, 'hi{Enter}');
    await act(async () => {});
    expect(box.value).toBe('');
  });

  it('puts a refused text into its own conversation\'s draft when the box moved on', async () => {
    const drafts = memoryDraftStore();
    let refuse!: () => void;
    const onSend = vi.fn(() => new Promise<{ status: string }>((resolve) => (refuse = () => resolve({ status: 'failed' }))));
    const { user, box, rerender } = setup({ onSend, drafts, draftKey: 'channel:c1' });
    await user.type(box, 'first{Enter}');
    rerender(<Composer members={MEMBERS} onSend={onSend} drafts={drafts} draftKey="channel:c2" />);
    await act(async () => refuse());
    expect(box.value).toBe('');
    expect(drafts.load('channel:c1')).toBe('first');
  });
});

describe('composer: mentions', () => {
  it('lists members for "@" and letters, and Tab inserts the name; the send stores the mention', async () => {
    const { user, box, onSend } = setup();
    await user.type(box, 'hi @an');
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['ANAna Lee', 'DADan']);
    await user.keyboard('{Tab}');
    expect(box.value).toBe('hi @Ana Lee ');
    expect(screen.queryByRole('listbox')).toBeNull();
    await user.type(box, 'look{Enter}');
    expect(onSend).toHaveBeenCalledWith('hi <@u_ana> look');
  });

  it('moves with the arrows, wrapping, and Enter takes the highlighted row', async () => {
    const { user, box, onSend } = setup();
    await user.type(box, '@');
    await user.keyboard('{ArrowUp}');
    expect(screen.getByRole('option', { selected: true }).textContent).toContain('Dan');
    await user.keyboard('{ArrowDown}{ArrowDown}{Enter}');
    expect(box.value).toBe('@Bo Park ');
    expect(onSend).not.toHaveBeenCalled();
  });

  it('takes a clicked row and returns focus to the box', async () => {
    const { user, box } = setup();
    await user.type(box, 'x @bo');
    await user.click(screen.getByRole('option', { name: /Bo Park/ }));
    expect(box.value).toBe('x @Bo Park ');
    expect(document.activeElement).toBe(box);
  });

  it('Escape inserts a blank and closes the list', async () => {
    const { user, box } = setup();
    await user.type(box, '@an{Escape}');
    expect(box.value).toBe('@an ');
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});

describe('composer: slash commands and emoji', () => {
  it('lists /remind for "/re" and Enter makes it the text', async () => {
    const { user, box, onSend } = setup();
    await user.type(box, '/re');
    expect(screen.getByText(COMPOSER_TEXT.slashHeading)).toBeTruthy();
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['/remindSet a reminder']);
    await user.keyboard('{Enter}');
    expect(box.value).toBe('/remind ');
    expect(onSend).not.toHaveBeenCalled();
  });

  it('Escape puts a blank in front, closing the list', async () => {
    const { user, box } = setup();
    await user.type(box, '/{Escape}');
    expect(box.value).toBe(' /');
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('inserts a picked emoji at the caret and closes the picker', async () => {
    const { user, box } = setup();
    await user.type(box, 'ab{ArrowLeft}');
    await user.click(screen.getByRole('button', { name: COMPOSER_TEXT.emoji }));
    await user.click(screen.getByRole('button', { name: '🚀' }));
    expect(box.value).toBe('a🚀b');
    expect(screen.queryByRole('dialog', { name: COMPOSER_TEXT.emoji })).toBeNull();
  });
});

describe('composer: formatting', () => {
  it.each([
    [COMPOSER_TEXT.bold, 'say **hi**'],
    [COMPOSER_TEXT.italic, 'say *hi*'],
    [COMPOSER_TEXT.strikethrough, 'say ~~hi~~'],
  ])('%s wraps the selected word and unwraps it again', async (label, wrapped) => {
    const { user, box } = setup();
    await user.type(box, 'say hi');
    box.setSelectionRange(4, 6);
    await user.click(screen.getByRole('button', { name: label }));
    expect(box.value).toBe(wrapped);
    expect(box.value.slice(box.selectionStart, box.selectionEnd)).toBe('hi');
    await user.click(screen.getByRole('button', { name: label }));
    expect(box.value).toBe('say hi');
  });

  it('"List" inserts a line break and "- " at the caret', async () => {
    const { user, box } = setup();
    await user.type(box, 'items:');
    await user.click(screen.getByRole('button', { name: COMPOSER_TEXT.list }));
    expect(box.value).toBe('items:\n- ');
  });

  it('draws the typed text in the preview with the markers transparent', async () => {
    const { user, box, container } = setup();
    await user.type(box, 'a **b**');
    const overlay = container.querySelector('[data-preview]')!;
    expect(overlay.textContent).toBe('a **b**\u200b');
    expect([...overlay.querySelectorAll('.text-transparent')].map((e) => e.textContent)).toEqual(['**', '**']);
  });
});

describe('composer: drafts and typing', () => {
  it('loads the draft of its key, saves while typing, reloads on a key change, clears on send', async () => {
    const drafts = memoryDraftStore({ 'channel:c1': 'kept', 'thread:c1:m1': 'in thread' });
    const onSend = vi.fn();
    const { user, box, rerender } = setup({ drafts, draftKey: 'channel:c1', onSend });
    expect(box.value).toBe('kept');
    await user.type(box, '!');
    expect(drafts.load('channel:c1')).toBe('kept!');
    expect(screen.getByText(COMPOSER_TEXT.draftSaved)).toBeTruthy();
    rerender(<Composer members={MEMBERS} onSend={onSend} drafts={drafts} draftKey="thread:c1:m1" />);
    expect(box.value).toBe('in thread');
    await user.type(box, '{Enter}');
    expect(drafts.entries.has('thread:c1:m1')).toBe(false);
    expect(drafts.load('channel:c1')).toBe('kept!');
  });

  it('signals typing once while typing, and stopped on send', async () => {
    const onTyping = vi.fn();
    const { user, box } = setup({ channelId: 'c1', onTyping });
    await user.type(box, 'hey');
    expect(onTyping.mock.calls).toEqual([[true, 'c1']]);
    await user.keyboard('{Enter}');
    expect(onTyping.mock.calls).toEqual([[true, 'c1'], [false, 'c1']]);
  });

  it('signals stopped for its channel when it closes', async () => {
    const onTyping = vi.fn();
    const { user, box, unmount } = setup({ channelId: 'c1', onTyping });
    await user.type(box, 'h');
    unmount();
    expect(onTyping.mock.calls).toEqual([[true, 'c1'], [false, 'c1']]);
  });
});

describe('composer: attachments and reply', () => {
  it('hands pasted files to the attach callback instead of inserting text', async () => {
    const onAttach = vi.fn();
    const { user, box } = setup({ onAttach });
    await user.click(box);
    const file = new File(['x'], 'shot.png', { type: 'image/png' });
    await user.paste({ files: [file], items: [], types: ['Files'], getData: () => '' } as unknown as DataTransfer);
    expect(onAttach).toHaveBeenCalledExactlyOnceWith(file);
    expect(box.value).toBe('');
  });

  it('takes a paste as text without an attach callback', async () => {
    const { user, box } = setup();
    await user.click(box);
    await user.paste('plain');
    expect(box.value).toBe('plain');
    expect(screen.queryByRole('button', { name: COMPOSER_TEXT.attach })).toBeNull();
  });

  it('shows the reply banner with "Attachment" for an empty quote, and cancels', async () => {
    const onCancelReply = vi.fn();
    const { user } = setup({ replyTo: { author: 'Ana Lee', content: '' }, onCancelReply });
    expect(screen.getByText('Replying to Ana Lee')).toBeTruthy();
    expect(screen.getByText(COMPOSER_TEXT.attachment)).toBeTruthy();
    await user.click(screen.getByRole('button', { name: COMPOSER_TEXT.cancelReply }));
    expect(onCancelReply).toHaveBeenCalledOnce();
  });
});
