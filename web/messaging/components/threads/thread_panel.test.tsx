import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import type { User } from '../../../app/api';
import { setActiveOrganisation } from '../../../app/auth';
import { useAppStore } from '../../../app/navigation';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installMemoryVault, resetFakes } from '../../../app/testing';
import { installFakeRoutes, type SentRequest } from '../../../app/testing';
import { msg, testClient } from '../../testing/message_fixtures';
import type { Channel } from '../../types';
import { memoryDraftStore } from '../composer/draft_store';
import { MessageFormatProvider } from '../format_seams';
import { ADD_PEOPLE_TEXT, CHANNEL_FROM_THREAD_TEXT, THREAD_TASK_TEXT, THREAD_TEXT, ThreadPanel } from './index';

const ME: User = { id: 'me', email: 'me@x.test', firstName: 'Mia', lastName: 'Self' };
const ANA: User = { id: 'u2', email: 'ana@x.test', firstName: 'Ana', lastName: 'Lee' };
const BO: User = { id: 'u3', email: 'bo@x.test', firstName: 'Bo' };
const CHANNEL: Channel = {
  id: 'c1', name: 'general', type: 'public', workspaceId: 'w1', createdBy: 'u2', createdAt: '', updatedAt: '',
  members: ['me', 'u2', 'u3'].map((userId) => ({ id: `m-${userId}`, userId, role: 'member' as const })),
};
const permissions = (list: string[]): PermissionUser => ({
  id: 'me', organisationId: 'org-1', permissions: list, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

interface Setup {
  parent?: Parameters<typeof msg>[1];
  participants?: string[] | 'never';
  projects?: unknown[];
  routes?: Record<string, ReturnType<typeof answer> | ((s: SentRequest) => ReturnType<typeof answer>)>;
  rights?: string[];
}

function setup({ parent = {}, participants = [], projects = [{ id: 'p1', name: 'Website', members: [{ userId: 'me' }] }], routes = {}, rights = ['collaboration.*'] }: Setup = {}) {
  const server = installFakeRoutes({
    'GET /auth/me': answer(200, ME),
    'GET /auth/users': answer(200, [ME, ANA, BO]),
    'GET /channels': answer(200, [CHANNEL]),
    'GET /projects': answer(200, projects),
    'GET /messages/p1/thread': answer(200, { items: [] }),
    'GET /messages/p1/thread/participants': participants === 'never' ? () => new Promise(() => {}) as never : answer(200, { userIds: participants }),
    ...routes,
  });
  const copied: string[] = [];
  const drafts = memoryDraftStore();
  const wrap = (children: ReactNode) => (
    <QueryClientProvider client={testClient()}>
      <PermissionProvider user={permissions(rights)}>
        <MessageFormatProvider copyToClipboard={async (text) => void copied.push(text)}>{children}</MessageFormatProvider>
      </PermissionProvider>
    </QueryClientProvider>
  );
  const jump = vi.fn();
  render(wrap(
    <ThreadPanel channelId="c1" parent={msg('p1', { senderId: 'u2', content: 'Release <@u3> plan: next!', ...parent })}
      users={new Map([['u2', ANA]])} jumpToMessage={jump} close={() => {}} drafts={drafts} />,
  ));
  return { server, copied, drafts, jump, user: userEvent.setup() };
}

async function menu(user: ReturnType<typeof userEvent.setup>, item: string) {
  await user.click(screen.getByRole('button', { name: THREAD_TEXT.actions }));
  await user.click(await screen.findByRole('menuitem', { name: item }));
}

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
  useAppStore.getState().setConnection('connected');
});

it('shows the parent\u2019s followers until the list arrives', async () => {
  setup({ parent: { threadParticipants: [{ userId: 'me' }, { userId: 'u2' }] }, participants: 'never' });
  expect(await screen.findByText(THREAD_TEXT.following)).toBeTruthy();
  expect(screen.getByRole('button', { name: THREAD_TEXT.addPeopleButton }).textContent).toBe('2');
  expect(screen.getByText(THREAD_TEXT.noReplies)).toBeTruthy();
});

it('unfollowing as the only participant sends an empty list', async () => {
  const { server, user } = setup({ participants: ['me'], routes: { 'PUT /messages/p1/thread/participants': answer(200, { userIds: [] }) } });
  await screen.findByText(THREAD_TEXT.following);
  await menu(user, THREAD_TEXT.unfollow);
  await waitFor(() => expect(server.to('PUT /messages/p1/thread/participants')).toHaveLength(1));
  expect(server.to('PUT /messages/p1/thread/participants')[0]!.body).toEqual({ userIds: [] });
  await waitFor(() => expect(screen.queryByText(THREAD_TEXT.following)).toBeNull());
});

it('adds the chosen members to the followers, with the owner and those in the thread fixed', async () => {
  const { server, user } = setup({ participants: ['u3'], routes: { 'PUT /messages/p1/thread/participants': (s) => answer(200, s.body) } });
  await user.click(await screen.findByRole('button', { name: THREAD_TEXT.addPeopleButton }));
  const dialog = await screen.findByRole('dialog', { name: ADD_PEOPLE_TEXT.title });
  await within(dialog).findByText('Bo');
  expect(within(dialog).getByText(ADD_PEOPLE_TEXT.inThread)).toBeTruthy();
  expect(within(dialog).getAllByText(ADD_PEOPLE_TEXT.owner).length).toBeGreaterThan(1);
  await user.click(within(dialog).getByRole('option', { name: /Mia Self/ }));
  expect(within(dialog).getByText(`1${ADD_PEOPLE_TEXT.selected}`)).toBeTruthy();
  await user.click(within(dialog).getByRole('button', { name: `${ADD_PEOPLE_TEXT.add} (1)` }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('PUT /messages/p1/thread/participants')[0]!.body).toEqual({ userIds: ['u3', 'me'] });
});

it('suggests "release-plan-next" and creates the channel with the viewer and the participants, then opens it', async () => {
  const created = { ...CHANNEL, id: 'c9', name: 'release-plan-next' };
  const { server, user } = setup({ participants: ['u2'], routes: { 'POST /channels': answer(201, created) } });
  await screen.findByText(/plan: next!/);
  await menu(user, THREAD_TEXT.createChannel);
  const dialog = await screen.findByRole('dialog', { name: CHANNEL_FROM_THREAD_TEXT.title });
  expect(within(dialog).getByLabelText<HTMLInputElement>(CHANNEL_FROM_THREAD_TEXT.name).value).toBe('release-plan-next');
  await user.click(within(dialog).getByLabelText(CHANNEL_FROM_THREAD_TEXT.private));
  await user.click(within(dialog).getByRole('button', { name: CHANNEL_FROM_THREAD_TEXT.create }));
  await waitFor(() => expect(useAppStore.getState().activeView).toBe('channel'));
  expect(server.to('POST /channels')[0]!.body).toEqual({ name: 'release-plan-next', workspaceId: 'w1', type: 'private', memberIds: ['me', 'u2'] });
  expect(useAppStore.getState().activeChannelId).toBe('c9');
});

it('hides "Create channel from thread" without the permission', async () => {
  const { user } = setup({ rights: ['collaboration.message.*'] });
  await user.click(await screen.findByRole('button', { name: THREAD_TEXT.actions }));
  await screen.findByRole('menuitem', { name: THREAD_TEXT.copyLink });
  expect(screen.queryByRole('menuitem', { name: THREAD_TEXT.createChannel })).toBeNull();
});

it('converts an empty parent to a task titled "Task from thread" in the first project', async () => {
  const { server, user } = setup({ parent: { content: '' }, routes: { 'POST /tasks': answer(201, { id: 't1' }) } });
  await waitFor(() => expect(server.to('GET /projects')).toHaveLength(1));
  await waitFor(async () => {
    await user.click(screen.getByRole('button', { name: THREAD_TEXT.actions }));
    expect(screen.getByRole('menuitem', { name: THREAD_TEXT.convertToTask }).getAttribute('data-disabled')).toBeNull();
  });
  await user.click(screen.getByRole('menuitem', { name: THREAD_TEXT.convertToTask }));
  const dialog = await screen.findByRole('dialog', { name: THREAD_TASK_TEXT.title });
  expect(within(dialog).getByText('Website')).toBeTruthy();
  await user.click(within(dialog).getByRole('button', { name: THREAD_TASK_TEXT.create }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('POST /tasks')[0]!.body).toEqual({ projectId: 'p1', title: 'Task from thread', description: '' });
});

it('copies the thread link and says so for a moment', async () => {
  const { copied, user } = setup();
  await menu(user, THREAD_TEXT.copyLink);
  expect(copied).toEqual(['zentrova-one://channel/c1/message/p1']);
  expect(screen.getByRole('menuitem', { name: THREAD_TEXT.linkCopied })).toBeTruthy();
});

it('sends a reply under the parent and keeps its draft under the thread key', async () => {
  const { server, drafts, user } = setup({ routes: { 'POST /messages': (s) => answer(201, msg('r1', { ...(s.body as object), parentMessageId: 'p1' })) } });
  const box = await screen.findByRole('textbox', { name: /message/i });
  expect(box.getAttribute('placeholder')).toBe(THREAD_TEXT.replyPlaceholder);
  await user.type(box, 'on it');
  expect(drafts.entries.get('thread:c1:p1')).toBe('on it');
  await user.keyboard('{Enter}');
  await waitFor(() => expect(server.to('POST /messages')).toHaveLength(1));
  expect(server.to('POST /messages')[0]!.body).toMatchObject({ channelId: 'c1', content: 'on it', parentMessageId: 'p1' });
  expect(drafts.entries.has('thread:c1:p1')).toBe(false);
});

it('jumps to the parent on a click outside its links', async () => {
  const { jump, user } = setup();
  await user.click(await screen.findByText(/plan: next!/));
  expect(jump).toHaveBeenCalledWith('p1');
  await act(async () => {});
});
