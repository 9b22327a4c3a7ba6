import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { answer, installFakeTransport, installMemoryVault, resetFakes } from '../../../app/testing';
import type { TransportRequest } from '../../../app/api';
import { setActiveOrganisation } from '../../../app/auth';
import { initialAppState, useAppStore } from '../../../app/navigation';
import { PermissionProvider } from '../../../app/permissions';
import { msg, testClient } from '../../testing/message_fixtures';
import type { Channel } from '../../types';
import { ChannelScreen } from './channel_screen';
import { CHANNEL_PERMISSIONS as P } from './channel_abilities';

vi.mock('../threads', () => ({
  ThreadPanel: ({ parent }: { parent: { id: string } }) => <p data-testid="thread-panel">{parent.id}</p>,
}));

const PAGES = 20;
const PAGE = 50;
const member = (id: string, role: 'owner' | 'member') => ({ id: `cm-${id}`, userId: id, role });
const general: Channel = {
  id: 'c1', name: 'general', type: 'public', workspaceId: null, createdBy: 'u1', createdAt: '', updatedAt: '',
  members: [member('u1', 'owner'), member('u2', 'member')],
};
const direct: Channel = { ...general, id: 'd1', name: 'u1-u2', type: 'direct' };

/** Page n (0 newest) of c1: 50 messages, oldest first; ids m<page>-<i>. */
function page(n: number) {
  const items = Array.from({ length: PAGE }, (_, i) => msg(`m${n}-${i}`, { _count: { replies: 1 } }, (PAGES - n) * PAGE + i));
  return { items, ...(n < PAGES - 1 ? { nextCursor: `p${n + 1}` } : {}) };
}

let requests: TransportRequest[];
function serve(request: TransportRequest) {
  const url = new URL(request.url);
  const route = `${request.method} ${url.pathname.replace(/^\/api(\/v\d+)?/, '')}`;
  if (route === 'GET /auth/me') return answer(200, { id: 'u1', email: 'me@x.test', firstName: 'Mia' });
  if (route === 'GET /channels') return answer(200, [direct, general]);
  if (route.startsWith('GET /organisations/')) return answer(200, []);
  if (route === 'GET /auth/users') return answer(200, [{ id: 'u2', email: 'ana@x.test', firstName: 'Ana' }]);
  if (route === 'GET /channels/c1/pinned') return answer(200, []);
  if (route === 'GET /channels/c1/messages') return answer(200, page(Number((url.searchParams.get('cursor') ?? 'p0').slice(1))));
  if (route === 'POST /messages') return answer(201, msg('sent', { senderId: 'u1', content: JSON.parse(String(request.body)).content }));
  return answer(404, { message: route });
}

function setup(permissions: string[], state: Partial<ReturnType<typeof initialAppState>> = {}) {
  resetFakes();
  installMemoryVault();
  requests = installFakeTransport(serve);
  setActiveOrganisation('o1');
  useAppStore.setState({ ...initialAppState(), organisationId: 'o1', activeView: 'channel', ...state });
  const user: PermissionUser = {
    id: 'u1', organisationId: 'o1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
  };
  const client = testClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<ChannelScreen />, { wrapper });
  return userEvent.setup();
}
const routes = () => requests.map((r) => `${r.method} ${new URL(r.url).pathname.replace(/^\/api(\/v\d+)?/, '')}${new URL(r.url).searchParams.get('cursor') ? `?${new URL(r.url).searchParams.get('cursor')}` : ''}`);
const heading = () => screen.findByRole('heading', { level: 1, name: 'general' });

describe('channel screen', () => {
  it('shows the first channel that is not direct when the active one is a direct conversation', async () => {
    setup([P.send], { activeChannelId: 'd1' });
    expect(await heading()).toBeTruthy();
    expect(useAppStore.getState().activeChannelId).toBe('c1');
  });

  it('without the send permission the composer is disabled', async () => {
    setup([]);
    await heading();
    expect(screen.getByRole<HTMLTextAreaElement>('textbox', { name: 'Message text' }).disabled).toBe(true);
  });

  it('one send with 20 pages loaded makes one request and refetches no page', async () => {
    const user = setup([P.send], { activeChannelId: 'c1' });
    await heading();
    for (let n = 1; n < PAGES; n += 1) {
      await user.click(await screen.findByRole('button', { name: 'Load older messages' }));
      await waitFor(() => expect(routes()).toContain(`GET /channels/c1/messages?p${n}`));
    }
    await waitFor(() => expect(screen.queryByRole('button', { name: /Load older messages|Loading…/ })).toBeNull());
    const before = requests.length;
    await user.type(screen.getByRole('textbox', { name: 'Message text' }), 'hello{Enter}');
    await waitFor(() => expect(routes()).toContain('POST /messages'));
    await new Promise((resolve) => setTimeout(resolve, 200));
    expect(routes().slice(before)).toEqual(['POST /messages']);
  });

  it('a deep link to a message 3 pages back loads 3 older pages, then opens its thread', async () => {
    setup([P.send], { activeChannelId: 'c1', pendingThreadMessageId: 'm3-7' });
    expect((await screen.findByTestId('thread-panel')).textContent).toBe('m3-7');
    expect(routes().filter((r) => r.startsWith('GET /channels/c1/messages'))).toEqual([
      'GET /channels/c1/messages', 'GET /channels/c1/messages?p1', 'GET /channels/c1/messages?p2', 'GET /channels/c1/messages?p3',
    ]);
    expect(useAppStore.getState().pendingThreadMessageId).toBeNull();
  });
});
