import { act, fireEvent, render, screen } from '@testing-library/react';
import { initialAppState, useAppStore } from '../../../app/navigation';
import { ConversationDetails } from './conversation_details';

const direct = {
  id: 'd1', name: '', type: 'direct', workspaceId: null, createdBy: 'me', createdAt: '2026-01-05T10:00:00Z', updatedAt: '2026-01-05T10:00:00Z',
  members: [{ id: 'x1', userId: 'me' }, { id: 'x2', userId: 'u-mona' }],
};
vi.mock('../../queries', () => ({ useChannels: () => ({ data: [direct] }), useMessages: () => ({ messages: [] }) }));
const start = vi.fn();
vi.mock('../conversation/use_start_call', () => ({ useStartCall: () => ({ start, busy: { audio: false, video: false } }) }));
vi.mock('../../../app/query', async (original) => ({
  ...(await original<typeof import('../../../app/query')>()),
  useMe: () => ({ data: { id: 'me', email: 'mike@acme.test', firstName: 'Mike', lastName: 'Member' } }),
  useResourceFiles: () => ({ data: [] }),
}));
vi.mock('../../../app/members', async (original) => ({
  ...(await original<typeof import('../../../app/members')>()),
  usePeople: () => ({ name: (id: string) => (id === 'u-mona' ? 'Mona Manager' : 'Mike Member'), email: () => 'mona@acme.test', role: () => 'Manager', external: () => false }),
}));
vi.mock('../../../app/permissions', () => ({ usePermissionContext: () => ({ user: { id: 'me' } }) }));

beforeEach(() => {
  start.mockReset();
  useAppStore.setState({ ...initialAppState(), activeView: 'dm', activeChannelId: 'd1', organisationId: 'o1' });
});

it('shows the other person\'s presence as text', () => {
  render(<ConversationDetails />);
  expect(screen.getByTestId('conversation-presence').textContent).toBe('offline');
  act(() => useAppStore.getState().setUserPresence('u-mona', 'busy', 'o1', Date.now()));
  expect(screen.getByTestId('conversation-presence').textContent).toBe('busy');
});

it.each([
  ['Call', 'audio', 'Mona Manager voice call'],
  ['Video', 'video', 'Mona Manager video call'],
])('"%s" starts a %s call with the other member, ringing them from this conversation', (button, kind, title) => {
  render(<ConversationDetails />);
  fireEvent.click(screen.getByRole('button', { name: button }));
  expect(start).toHaveBeenCalledWith(kind, { title, inviteeIds: ['u-mona'], channelId: 'd1', callerName: 'Mike Member' });
});
