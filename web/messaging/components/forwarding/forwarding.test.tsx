import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { User } from '../../../app/api';
import { setActiveOrganisation } from '../../../app/auth';
import { answer, installMemoryVault, resetFakes } from '../../../app/testing';
import { installFakeRoutes } from '../../../app/testing';
import { msg } from '../../testing/message_fixtures';
import type { Channel } from '../../types';
import { FORWARD_TEXT, ForwardMessagesDialog, forwardMessages } from './index';

const users = new Map<string, User>([
  ['me', { id: 'me', email: 'me@x.test', firstName: 'Mia', lastName: 'Self' }],
  ['u2', { id: 'u2', email: 'ana@x.test', firstName: 'Ana', lastName: 'Lee' }],
  ['u3', { id: 'u3', email: 'bo@x.test', firstName: 'Bo', lastName: '' }],
]);
const member = (userId: string) => ({ id: `m-${userId}`, userId, role: 'member' as const });
const channel = (id: string, name: string, type: Channel['type'], ids: string[]): Channel => ({
  id, name, type, workspaceId: null, createdBy: ids[0]!, createdAt: '', updatedAt: '', members: ids.map(member),
});
const CHANNELS = [channel('c1', 'general', 'public', ['me', 'u2', 'u3']), channel('c2', 'secret', 'private', ['me', 'u2']), channel('d1', 'dm', 'direct', ['me', 'u2'])];

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

describe('forwardMessages', () => {
  it('sends one copy per recipient and message in order, naming senders', async () => {
    const server = installFakeRoutes({ 'POST /messages': answer(201, msg('x')) });
    const messages = [msg('m1', { senderId: 'u2' }), msg('m2', { senderId: 'me' }), msg('m3', { senderId: 'gone' })];
    const outcome = await forwardMessages({ channelIds: ['c2', 'c1'], messages, includeOriginalSender: true, viewerId: 'me', users });
    expect(outcome).toEqual({ sent: 6 });
    const bodies = server.to('POST /messages').map((s) => s.body as { channelId: string; metadata: { forwarded: Record<string, string> } });
    expect(bodies.map((b) => `${b.channelId}:${b.metadata.forwarded.messageId}`)).toEqual(['c2:m1', 'c2:m2', 'c2:m3', 'c1:m1', 'c1:m2', 'c1:m3']);
    expect(bodies.slice(0, 3).map((b) => b.metadata.forwarded.senderName)).toEqual(['Ana Lee', 'Mia Self', undefined]);
  });

  it('stops at the first failure and rejects with the server\u2019s error, sending nothing more', async () => {
    let n = 0;
    const server = installFakeRoutes({ 'POST /messages': () => (++n === 2 ? answer(403, { message: 'Not a member' }) : answer(201, msg('x'))) });
    const sending = forwardMessages({ channelIds: ['c1', 'c2'], messages: [msg('m1'), msg('m2')], includeOriginalSender: false, viewerId: 'me', users });
    await expect(sending).rejects.toMatchObject({ status: 403 });
    expect(server.to('POST /messages')).toHaveLength(2);
    expect((server.to('POST /messages')[0]!.body as { metadata: { forwarded: object } }).metadata.forwarded).toEqual({ channelId: 'c1', messageId: 'm1' });
  });

  it.each([[1, 'Forwarded 1 message'], [3, 'Forwarded 3 messages']])('counts %i forwarded as "%s"', (count, text) => expect(FORWARD_TEXT.forwarded(count)).toBe(text));
});

describe('ForwardMessagesDialog', () => {
  it('lists every conversation with its second line, filters by name and forwards in the order chosen', async () => {
    const forward = vi.fn();
    const user = userEvent.setup();
    render(<ForwardMessagesDialog open channels={CHANNELS} viewerId="me" users={users} pending={false} forward={forward} close={() => {}} />);
    const options = () => screen.getAllByRole('option').map((o) => o.textContent);
    expect(options()).toEqual(['general3 members', 'secret2 members', 'Ana Leeana@x.test']);
    const button = screen.getByRole('button', { name: FORWARD_TEXT.forward }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    await user.click(screen.getByRole('option', { name: /Ana Lee/ }));
    await user.click(screen.getByRole('option', { name: /general/ }));
    await user.type(screen.getByLabelText(FORWARD_TEXT.search), 'SEC');
    expect(options()).toEqual(['secret2 members']);
    await user.type(screen.getByLabelText(FORWARD_TEXT.search), 'zzz');
    expect(screen.getByText(FORWARD_TEXT.none)).toBeTruthy();
    await user.click(screen.getByRole('button', { name: `${FORWARD_TEXT.forward} (2)` }));
    expect(forward).toHaveBeenCalledWith(['d1', 'c1']);
  });
});
