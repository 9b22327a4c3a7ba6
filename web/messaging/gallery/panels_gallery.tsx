/**
 * Development page for the thread panel, the pin, forward and task dialogs and the saved-items and
 * drafts pages, over a fake server. Open /panels-gallery.html?show=<part> on the dev server:
 * thread, pin, forward, task, saved, drafts (light; add &dark for the dark theme).
 */
import { StrictMode, useState, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { Toaster } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { writeStoredValue } from '../../app/platform';
import { answer } from '../../app/testing';
import { installFakeRoutes } from '../../app/testing';
import { ForwardMessagesDialog } from '../components/forwarding';
import { PinMessageDialog, PinnedMessagesBar } from '../components/pins';
import { DraftsPage, SavedItemsPage, lastingDraftStore } from '../components/saved';
import { CreateTaskFromMessageDialog } from '../components/tasks';
import { ThreadPanel } from '../components/threads';
import type { Channel, Message } from '../types';
import '../../app/styles.css';

const ORG = 'gallery-org';
const person = (id: string, firstName: string, lastName: string): User => ({ id, email: `${firstName.toLowerCase()}@acme.test`, firstName, lastName });
const ME = person('u-me', 'Mike', 'Member');
const PEOPLE = [ME, person('u-mona', 'Mona', 'Manager'), person('u-olivia', 'Olivia', 'Owner'), person('u-adam', 'Adam', 'Admin')];
const USERS = new Map(PEOPLE.map((u) => [u.id, u]));
const members = (ids: string[]) => ids.map((userId) => ({ id: `m-${userId}`, userId, role: 'member' as const }));
const CHANNELS: Channel[] = [
  { id: 'c-general', name: 'general', type: 'public', workspaceId: null, createdBy: 'u-olivia', createdAt: '', updatedAt: '', members: members(PEOPLE.map((p) => p.id)) },
  { id: 'c-leads', name: 'leadership', type: 'private', workspaceId: null, createdBy: 'u-olivia', createdAt: '', updatedAt: '', members: members(['u-me', 'u-olivia', 'u-adam']) },
  { id: 'c-dm', name: 'dm', type: 'direct', workspaceId: null, createdBy: 'u-me', createdAt: '', updatedAt: '', members: members(['u-me', 'u-mona']) },
];
const at = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();
const message = (id: string, senderId: string, content: string, minutes: number, fields: Partial<Message> = {}): Message => ({
  id, channelId: 'c-general', senderId, parentMessageId: null, content, metadata: null, attachments: [], reactions: [], createdAt: at(minutes), updatedAt: at(minutes), ...fields,
});
const PARENT = message('p1', 'u-mona', 'Release <@u-olivia> plan: next!\nShall we ship the new onboarding on Thursday?', 90, {
  threadParticipants: [{ userId: 'u-mona' }, { userId: 'u-me' }], _count: { replies: 3 },
});
const REPLIES = [
  message('r1', 'u-olivia', 'Thursday works. The **release notes** are in the drive.', 80, { parentMessageId: 'p1' }),
  message('r2', 'u-me', 'I will prepare the checklist and the rollback steps.', 70, { parentMessageId: 'p1', reactions: [{ emoji: '👍', userId: 'u-mona' }] }),
  message('r3', 'u-adam', 'Ping me once staging is green.', 60, { parentMessageId: 'p1' }),
];

setActiveOrganisation(ORG);
writeStoredValue(`zentrova-one:${ORG}:savedMessages`, JSON.stringify([
  { id: 's1', channelId: 'c-general', content: 'Welcome to **#general**, everyone. Release notes: https://zentrova.test/releases', senderId: 'u-olivia', createdAt: at(600), savedAt: at(500) },
  { id: 's2', channelId: 'c-dm', content: 'Can you look at the budget before Friday, <@u-me>?', senderId: 'u-mona', createdAt: at(300), savedAt: at(200) },
  { id: 's3', channelId: 'c-gone', content: 'An old note from a channel that was since deleted.', senderId: 'u-adam', createdAt: at(3000), savedAt: at(100) },
]));
writeStoredValue(`zentrova-one:${ORG}:drafts`, JSON.stringify({
  'channel:c-general': { value: 'Heads-up: the deploy window moves to 16:00 because', updatedAt: at(5) },
  'thread:c-general:p1': { value: 'Thursday is fine for me, I will', updatedAt: at(30) },
  'channel:c-dm': { value: 'Sure, I will look at the numbers tonight.', updatedAt: at(120) },
  'thread:c-gone:x1': { value: 'A reply to a thread of a deleted channel', updatedAt: at(900) },
}));

installFakeRoutes({
  'GET /auth/me': answer(200, ME),
  'GET /auth/users': answer(200, PEOPLE),
  'GET /channels': answer(200, CHANNELS),
  'GET /projects': answer(200, [
    { id: 'p-web', name: 'Website relaunch', isTemplate: false, members: [{ userId: 'u-me' }, { userId: 'u-mona' }, { userId: 'u-olivia' }] },
    { id: 'p-app', name: 'Mobile app', isTemplate: false, members: [{ userId: 'u-me' }] },
  ]),
  'GET /messages/p1/thread': answer(200, { items: REPLIES }),
  'GET /messages/p1/thread/participants': answer(200, { userIds: ['u-mona', 'u-me'] }),
});

const params = new URLSearchParams(location.search);
const show = params.get('show') ?? 'thread';
const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
const rights = { id: 'u-me', organisationId: ORG, permissions: ['collaboration.*'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' as const };

function Conversation({ children }: { children?: ReactNode }) {
  return (
    <div className="flex h-screen">
      <main className="flex min-w-0 flex-1 flex-col">
        <div className="border-b border-border px-4 py-3 font-semibold"># general</div>
        <PinnedMessagesBar pinned={[PARENT, REPLIES[0]!]} users={USERS} viewerId="u-me" select={() => {}} />
        <div className="flex-1 p-4 text-sm text-text-muted">Conversation</div>
      </main>
      {children}
    </div>
  );
}

function Gallery() {
  const [open, setOpen] = useState(true);
  const close = () => setOpen(false);
  switch (show) {
    case 'pin':
      return <Conversation><PinMessageDialog message={open ? PARENT : null} users={USERS} viewerId="u-me" pending={false} confirm={close} close={close} /></Conversation>;
    case 'forward':
      return <Conversation><ForwardMessagesDialog open={open} channels={CHANNELS} viewerId="u-me" users={USERS} pending={false} forward={close} close={close} /></Conversation>;
    case 'task':
      return <Conversation><CreateTaskFromMessageDialog source={open ? { messageId: 'p1', channelId: 'c-general', content: 'Prepare the onboarding release checklist and the rollback steps' } : null} close={close} /></Conversation>;
    case 'saved':
      return <SavedItemsPage />;
    case 'drafts':
      return <DraftsPage />;
    default:
      return (
        <Conversation>
          <aside className="w-96 shrink-0 border-l border-border">
            <ThreadPanel channelId="c-general" parent={PARENT} users={USERS} jumpToMessage={() => {}} close={() => {}} drafts={lastingDraftStore} />
          </aside>
        </Conversation>
      );
  }
}

if (params.has('dark')) document.documentElement.classList.add('dark');
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={client}>
      <PermissionProvider user={rights}>
        <div className="min-h-screen bg-surface text-text">
          <Gallery />
        </div>
        <Toaster />
      </PermissionProvider>
    </QueryClientProvider>
  </StrictMode>,
);
