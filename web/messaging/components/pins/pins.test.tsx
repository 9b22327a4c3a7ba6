import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { User } from '../../../app/api';
import { msg } from '../../testing/message_fixtures';
import { PIN_DURATIONS, PIN_TEXT, PinMessageDialog, PinnedMessagesBar } from './index';

const users = new Map<string, User>([['u2', { id: 'u2', email: 'ana@x.test', firstName: 'Ana', lastName: 'Lee' }]]);

describe('PinMessageDialog', () => {
  it.each(PIN_DURATIONS.map((d) => [d.label, d.minutes] as const))('pinning for %s sends %s minutes', async (label, minutes) => {
    const confirm = vi.fn();
    const user = userEvent.setup();
    render(<PinMessageDialog message={msg('m1', { content: 'Hi <@u2>' })} users={users} viewerId="me" pending={false} confirm={confirm} close={() => {}} />);
    expect(screen.getByText('Ana Lee')).toBeTruthy();
    expect(screen.getByText('Hi @Ana Lee')).toBeTruthy();
    await user.selectOptions(screen.getByLabelText(PIN_TEXT.time), label);
    await user.click(screen.getByRole('button', { name: PIN_TEXT.pin }));
    expect(confirm).toHaveBeenCalledWith(minutes === undefined ? { notify: false } : { durationMinutes: minutes, notify: false });
    expect('durationMinutes' in confirm.mock.calls[0]![0]).toBe(minutes !== undefined);
  });

  it('shows "You" and "Attachment" for an own empty message, notifies when asked, and waits while pending', async () => {
    const confirm = vi.fn();
    const user = userEvent.setup();
    const view = render(<PinMessageDialog message={msg('m1', { senderId: 'me', content: '' })} users={users} viewerId="me" pending={false} confirm={confirm} close={() => {}} />);
    expect(screen.getByText('You')).toBeTruthy();
    expect(screen.getByText(PIN_TEXT.attachment)).toBeTruthy();
    await user.click(screen.getByLabelText(PIN_TEXT.notify));
    await user.click(screen.getByRole('button', { name: PIN_TEXT.pin }));
    expect(confirm).toHaveBeenCalledWith({ notify: true });
    view.rerender(<PinMessageDialog message={msg('m1', { senderId: 'me' })} users={users} viewerId="me" pending confirm={confirm} close={() => {}} />);
    expect((screen.getByRole('button', { name: PIN_TEXT.pin }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('PinnedMessagesBar', () => {
  it('shows nothing without pins', () => {
    const { container } = render(<PinnedMessagesBar pinned={[]} users={users} viewerId="me" select={() => {}} />);
    expect(container.innerHTML).toBe('');
  });

  it('shows one pin at a time, steps to the next with wrap-around and jumps to the one shown', async () => {
    const select = vi.fn();
    const user = userEvent.setup();
    render(<PinnedMessagesBar pinned={[msg('p1', { content: 'first' }), msg('p2', { content: 'second', senderId: 'me' })]} users={users} viewerId="me" select={select} />);
    const next = screen.getByRole('button', { name: PIN_TEXT.next });
    expect(next.textContent).toBe('1/2');
    await user.click(next);
    expect(next.textContent).toBe('2/2');
    expect(screen.getByRole('button', { name: PIN_TEXT.jump }).textContent).toBe('You : second');
    await user.click(next);
    expect(next.textContent).toBe('1/2');
    await user.click(screen.getByRole('button', { name: PIN_TEXT.jump }));
    expect(select).toHaveBeenCalledWith(expect.objectContaining({ id: 'p1' }));
  });
});
