import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { createAppQueryClient } from '../../app/query';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { SocialConversation } from '../types';
import { SocialEnginePage } from './social_page';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
const ALL_RIGHTS = ['social.inbox.view', 'social.inbox.reply', 'social.inbox.assign'];

const dana: SocialConversation = {
  id: 'c1', accountId: 'a-x', account: { displayName: 'Company on X' }, provider: 'x', participantName: 'Dana Fox', participantHandle: '@dana', subject: 'Order late',
  providerThreadId: 't-1', status: 'open', assigneeId: null, lastMessageAt: '2026-03-05T09:00:00Z',
};
const lee: SocialConversation = {
  id: 'c2', accountId: 'a-li', account: { displayName: 'Company Page' }, provider: 'linkedin', participantName: 'Lee Park', participantHandle: null, subject: 'Partnership',
  providerThreadId: 't-2', status: 'resolved', assigneeId: 'u2', lastMessageAt: '2026-03-04T09:00:00Z',
};
const danaThread = { ...dana, messages: [{ id: 'm1', direction: 'inbound' as const, body: 'Where is my order?', authorName: '', sentAt: '2026-03-05T09:00:00Z' }] };

function show(user: PermissionUser) {
  useAppStore.setState({ ...initialAppState(), activeView: 'social', socialTab: 'inbox' });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={createAppQueryClient()}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={user}><SocialEnginePage /></PermissionProvider>));
}

function serve(extra: Record<string, Parameters<typeof installFakeRoutes>[0][string]> = {}) {
  return installFakeRoutes({
    'GET /social/inbox/conversations': answer(200, [lee, dana]),
    'GET /social/inbox/conversations/c1': answer(200, danaThread),
    'GET /social/inbox/conversations/c2': answer(200, { ...lee, messages: [] }),
    'GET /social/accounts': answer(200, [{ id: 'a-x', provider: 'x', displayName: 'Company on X' }, { id: 'a-li', provider: 'linkedin', displayName: 'Company Page' }]),
    'GET /organisations/org-1/members': answer(200, [{ id: 'ms1', userId: 'u1', role: { id: 'r', name: 'Admin', roleCategory: 'admin' }, createdAt: '' }, { id: 'ms2', userId: 'u2', role: { id: 'r', name: 'Member', roleCategory: 'member' }, createdAt: '' }]),
    'GET /auth/users': answer(200, [{ id: 'u1', firstName: 'Ada', lastName: 'Admin', email: 'ada@acme.test' }, { id: 'u2', firstName: null, lastName: null, email: 'sam@acme.test' }]),
    ...extra,
  });
}

const badge = () => within(screen.getAllByRole('navigation', { name: 'Social Engine' })[0]!).getByRole('button', { name: /Social Inbox/ }).textContent;
const row = (name: string) => screen.findByRole('cell', { name: new RegExp(name) });

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('lists conversations newest first with counts, and filters them by status, assignee and search', async () => {
  serve();
  show(memberWith('social.inbox.view'));
  await row('Dana Fox');
  const cells = screen.getAllByRole('cell').map((c) => c.textContent);
  expect(cells[0]).toMatch(/Dana Fox.*Order late.*Open/);
  expect(cells[1]).toMatch(/Lee Park.*Partnership.*Resolved/);
  const side = screen.getByRole('complementary', { name: 'Inbox filters' });
  const count = (label: string) => within(side).getAllByRole('button', { name: new RegExp(`^${label}`) })[0]!.textContent;
  expect([count('All Accounts'), count('Open'), count('Resolved'), count('Unassigned')]).toEqual(['All Accounts2', 'Open1', 'Resolved1', 'Unassigned1']);
  await waitFor(() => expect(within(side).getByRole('button', { name: /sam/ }).textContent).toBe('sam1'));
  await userEvent.click(within(side).getByRole('button', { name: /^Resolved/ }));
  expect(screen.queryByRole('cell', { name: /Dana Fox/ })).toBeNull();
  await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Status' }), '');
  await userEvent.type(screen.getByRole('searchbox', { name: 'Search conversations…' }), 'ORDER');
  expect(screen.getAllByRole('cell')).toHaveLength(1);
  await userEvent.type(screen.getByRole('searchbox', { name: 'Search conversations…' }), 'zzz');
  expect(screen.getByText('No conversations match the current filters.')).toBeTruthy();
  // Without the rights to answer or hand out, the thread is read-only.
  await userEvent.clear(screen.getByRole('searchbox', { name: 'Search conversations…' }));
  await userEvent.click(await row('Dana Fox'));
  await screen.findByText('Where is my order?');
  expect(screen.queryByRole('textbox', { name: /Reply as/ })).toBeNull();
  expect(screen.queryByRole('button', { name: 'Assign to me' })).toBeNull();
  expect(screen.queryByRole('combobox', { name: 'Assigned To' })).toBeNull();
});

it('answers with "Send & Resolve" as the conversation\'s account, and the badge drops', async () => {
  let status = 'open';
  const server = serve({
    'GET /social/inbox/conversations': () => answer(200, [lee, { ...dana, status }]),
    'POST /social/inbox/conversations/c1/reply': answer(200, {}),
    'POST /social/inbox/conversations/c1/status': (r) => {
      status = (r.body as { status: string }).status;
      return answer(200, { success: true });
    },
  });
  show(memberWith(...ALL_RIGHTS));
  await waitFor(() => expect(badge()).toBe('Social Inbox1'));
  expect(screen.getByText('Select a conversation to view the thread.')).toBeTruthy();
  await userEvent.click(await row('Dana Fox'));
  const box = await screen.findByRole('textbox', { name: 'Reply as Company on X' });
  expect(screen.getByText('Dana Fox', { selector: 'p.text-xs' })).toBeTruthy();
  const sendResolve = screen.getByRole('button', { name: 'Send & Resolve' }) as HTMLButtonElement;
  await userEvent.type(box, '   ');
  expect(sendResolve.disabled).toBe(true);
  await userEvent.type(box, 'On its way!');
  expect(screen.getByText('14/2000')).toBeTruthy();
  await userEvent.click(sendResolve);
  await waitFor(() => expect(badge()).toBe('Social Inbox'));
  expect(server.to('POST /social/inbox/conversations/c1/reply').map((s) => s.body)).toEqual([{ body: '   On its way!' }]);
  expect(server.to('POST /social/inbox/conversations/c1/status').map((s) => s.body)).toEqual([{ status: 'resolved' }]);
  expect((box as HTMLTextAreaElement).value).toBe('');
});

it('does not resolve when the reply fails', async () => {
  const server = serve({
    'POST /social/inbox/conversations/c1/reply': answer(502, { message: 'Rate limit reached' }),
    'POST /social/inbox/conversations/c1/status': answer(200, { success: true }),
  });
  show(memberWith(...ALL_RIGHTS));
  await userEvent.click(await row('Dana Fox'));
  const box = await screen.findByRole('textbox', { name: 'Reply as Company on X' });
  await userEvent.type(box, 'Soon');
  await userEvent.click(screen.getByRole('button', { name: 'Send & Resolve' }));
  await waitFor(() => expect(server.to('POST /social/inbox/conversations/c1/reply')).toHaveLength(1));
  await waitFor(() => expect((screen.getByRole('button', { name: 'Send & Resolve' }) as HTMLButtonElement).disabled).toBe(false));
  expect(server.to('POST /social/inbox/conversations/c1/status')).toHaveLength(0);
  expect((box as HTMLTextAreaElement).value).toBe('Soon');
});

it('drafts an AI reply for a conversation without messages from its subject, and says when the assistant has none', async () => {
  let reply: unknown = { status: 'ok', text: '  Thanks for writing!  ' };
  const server = serve({ 'POST /social/posts/ai/assist': () => answer(200, reply) });
  const toasts = recordToasts();
  show(memberWith(...ALL_RIGHTS));
  await userEvent.click(await row('Lee Park'));
  expect(await screen.findByText('No messages synced for this conversation yet.')).toBeTruthy();
  expect(screen.getByText('Generate a reply suggestion based on the latest message.')).toBeTruthy();
  await userEvent.click(screen.getByRole('button', { name: 'AI Assistant' }));
  await waitFor(() => expect((screen.getByRole('textbox', { name: 'Reply as Company Page' }) as HTMLTextAreaElement).value).toBe('Thanks for writing!'));
  expect(server.to('POST /social/posts/ai/assist')[0]!.body).toEqual({ kind: 'inbox-reply', prompt: 'Partnership', provider: 'linkedin' });
  reply = { status: 'unavailable' };
  await userEvent.click(screen.getByRole('button', { name: 'Generate Reply' }));
  await waitFor(() => expect(toasts.all()).toContain('AI assistant unavailable'));
  // A resolved conversation offers no resolve button.
  expect(screen.queryByRole('button', { name: 'Resolve' })).toBeNull();
});

it('"Assign to me" under "Unassigned" takes the conversation out of the list after the refetch', async () => {
  let assignee: string | null = null;
  const server = serve({
    'GET /social/inbox/conversations': () => answer(200, [lee, { ...dana, assigneeId: assignee, status: assignee ? 'assigned' : 'open' }]),
    'GET /social/inbox/conversations/c1': () => answer(200, { ...danaThread, assigneeId: assignee }),
    'POST /social/inbox/conversations/c1/assign': (r) => {
      assignee = (r.body as { assigneeId: string | null }).assigneeId;
      return answer(200, { success: true });
    },
  });
  show(memberWith(...ALL_RIGHTS));
  await userEvent.selectOptions(await screen.findByRole('combobox', { name: 'Assignee' }), 'unassigned');
  await userEvent.click(await row('Dana Fox'));
  await userEvent.click(await screen.findByRole('button', { name: 'Assign to me' }));
  await waitFor(() => expect(screen.queryByRole('cell', { name: /Dana Fox/ })).toBeNull());
  expect(server.to('POST /social/inbox/conversations/c1/assign').map((s) => s.body)).toEqual([{ assigneeId: 'u1' }]);
  expect(screen.getByText('No conversations match the current filters.')).toBeTruthy();
});
