import { useCallback, useMemo, useState } from 'react';
import { Copy, Link2, ListTodo, MoreHorizontal, Bell, BellOff, UserPlus, Hash, Users, X } from 'lucide-react';
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, toastError } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { uploadFile } from '../../../app/files';
import { usePermissions } from '../../../app/permissions';
import { listedProjects, useProjects } from '../../../projects';
import { getUserDisplayName } from '../../../app/lib';
import { useChannels, useThreadMessages, useThreadParticipants } from '../../queries';
import { useSendOrQueue } from '../../send_queries';
import type { Message } from '../../types';
import { Composer } from '../composer';
import { draftKeys, type DraftStore } from '../composer/draft_store';
import { useOptionalRealtime } from '../conversation/conversation_realtime';
import { useDraftStore } from '../conversation/draft_store_context';
import { AddPeopleDialog } from './add_people_dialog';
import { ChannelFromThreadDialog } from './channel_from_thread_dialog';
import { ThreadReplies, ThreadParent } from './thread_rows';
import { initialParticipants, suggestedChannelName, threadTaskTitle } from './thread_rules';
import { THREAD_TEXT as T } from './thread_text';
import { ThreadTaskDialog } from './thread_task_dialog';
import { useThreadActions } from './use_thread_actions';
import { threadPeopleIds, useThreadPeople } from './use_thread_people';

export interface ThreadPanelProps {
  channelId: string;
  parent: Message;
  users: ReadonlyMap<string, User>;
  jumpToMessage(messageId: string): void;
  close(): void;
  /** Where reply drafts are kept; by default the store the conversation screens share. */
  drafts?: DraftStore;
}

/** The replies under one message, beside the conversation: follow, add people, link, channel or task from the thread. */
export function ThreadPanel({ channelId, parent, users: givenUsers, jumpToMessage, close, drafts: givenDrafts }: ThreadPanelProps) {
  const sharedDrafts = useDraftStore();
  const drafts = givenDrafts ?? sharedDrafts;
  const replies = useThreadMessages(parent.id);
  const participantsQuery = useThreadParticipants(parent.id);
  const participants = useMemo(() => participantsQuery.data?.userIds ?? initialParticipants(parent), [participantsQuery.data, parent]);
  const channel = useChannels().data?.find((c) => c.id === channelId);
  const project = listedProjects(useProjects().data)[0] ?? null;
  const { can } = usePermissions();

  const allMessages = useMemo(() => [parent, ...replies.messages], [parent, replies.messages]);
  const peopleIds = useMemo(() => threadPeopleIds(allMessages, channel, participants), [allMessages, channel, participants]);
  const { viewer, users } = useThreadPeople(givenUsers, peopleIds);
  const viewerId = viewer?.id ?? null;
  const following = !!viewerId && participants.includes(viewerId);
  const memberIds = useMemo(() => channel?.members.map((m) => m.userId) ?? [], [channel]);
  const mentionable = useMemo(
    () => memberIds.filter((id) => id !== viewerId).map((id) => ({ id, name: getUserDisplayName(users.get(id)) })),
    [memberIds, viewerId, users],
  );

  const actions = useThreadActions(channelId, parent, channel, participants, viewerId);
  const { sendOrQueue, isPending } = useSendOrQueue();
  const send = useCallback(
    (content: string) => sendOrQueue({ channelId, content, parentMessageId: parent.id, senderId: viewerId ?? undefined }),
    [sendOrQueue, channelId, parent.id, viewerId],
  );
  const attach = async (file: File) => {
    try {
      const stored = await uploadFile(file, {
        resourceType: 'channel',
        resourceId: channelId,
        ...(channel?.workspaceId ? { workspaceId: channel.workspaceId } : {}),
        metadata: { channelName: channel?.name ?? '' },
      });
      await sendOrQueue({ channelId, content: '', attachmentIds: [stored.id], parentMessageId: parent.id, senderId: viewerId ?? undefined });
    } catch (error) {
      toastError(error, T.uploadFailed);
    }
  };
  const [menuOpen, setMenuOpen] = useState(false);
  const realtime = useOptionalRealtime();

  return (
    <div role="complementary" aria-label={T.title} className="flex h-full min-h-0 w-full flex-col bg-surface-elevated">
      <header className="flex items-center gap-2 border-b border-border px-4 py-2.5">
        <h2 className="flex-1 text-base font-semibold text-text">{T.title}</h2>
        <DropdownMenu open={menuOpen} onOpenChange={setMenuOpen}>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="icon" aria-label={T.actions}><MoreHorizontal aria-hidden className="size-4" /></Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            <DropdownMenuItem disabled={actions.followPending || !viewerId} onSelect={() => actions.setFollowing(!following)}>
              {following ? <BellOff aria-hidden /> : <Bell aria-hidden />}
              {following ? T.unfollow : T.follow}
            </DropdownMenuItem>
            <DropdownMenuItem onSelect={() => actions.open('add-people')}><UserPlus aria-hidden />{T.addPeople}</DropdownMenuItem>
            {can('collaboration.channel.create') && (
              <DropdownMenuItem disabled={!viewerId} onSelect={() => actions.open('channel')}><Hash aria-hidden />{T.createChannel}</DropdownMenuItem>
            )}
            <DropdownMenuItem disabled={!project} onSelect={() => actions.open('task')}><ListTodo aria-hidden />{T.convertToTask}</DropdownMenuItem>
            <DropdownMenuItem onSelect={(e) => (e.preventDefault(), void actions.copyLink())}>
              <Link2 aria-hidden />{actions.copied ? T.linkCopied : T.copyLink}
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
        <Button variant="ghost" size="icon" aria-label={T.close} onClick={close}><X aria-hidden className="size-4" /></Button>
      </header>

      <div className="flex min-h-0 flex-1 flex-col">
        <ThreadParent parent={parent} viewer={viewer} users={users} canCreateTask={can('collaboration.task.create')} jumpToMessage={jumpToMessage} />
        <div className="flex items-center gap-2 border-b border-border px-4 py-1.5 text-xs text-text-secondary">
          {following && <span className="rounded-full bg-primary/10 px-2 py-0.5 font-medium text-primary">{T.following}</span>}
          <button type="button" aria-label={T.addPeopleButton} onClick={() => actions.open('add-people')}
            className="flex items-center gap-1 rounded px-1.5 py-0.5 hover:bg-border/50">
            <Users aria-hidden className="size-3.5" />{participants.length}
          </button>
          <button type="button" onClick={() => void actions.copyLink()} className="ml-auto flex items-center gap-1 rounded px-1.5 py-0.5 hover:bg-border/50">
            <Copy aria-hidden className="size-3.5" />{T.copyThreadLink}
          </button>
        </div>
        <ThreadReplies
          parentId={parent.id}
          replies={replies.messages}
          viewer={viewer}
          users={users}
          canCreateTask={can('collaboration.task.create')}
          hasOlder={!!replies.hasNextPage}
          loadingOlder={replies.isFetchingNextPage}
          loadOlder={() => replies.fetchNextPage()}
          jumpToMessage={jumpToMessage}
        />
      </div>

      <div className="border-t border-border p-3">
        <Composer
          placeholder={T.replyPlaceholder}
          draftKey={draftKeys.thread(channelId, parent.id)}
          drafts={drafts}
          channelId={channelId}
          members={mentionable}
          sending={isPending}
          onSend={send}
          onTyping={realtime ? (typing: boolean, id: string) => realtime.sendTyping(id, typing) : undefined}
          onAttach={can('collaboration.file.upload') ? (file: File) => void attach(file) : undefined}
        />
      </div>

      <AddPeopleDialog open={actions.dialog === 'add-people'} ownerId={parent.senderId} memberIds={memberIds} participants={participants}
        users={users} pending={actions.followPending} error={actions.participantsError} add={actions.addPeople} close={actions.close} />
      {viewerId && (
        <ChannelFromThreadDialog open={actions.dialog === 'channel'} suggestedName={suggestedChannelName(parent.content)} viewerId={viewerId}
          memberIds={memberIds} participants={participants} users={users} pending={actions.channelPending} error={actions.channelError}
          create={(request) => void actions.makeChannel(request)} close={actions.close} />
      )}
      <ThreadTaskDialog open={actions.dialog === 'task'} projectName={project?.name ?? null} title={threadTaskTitle(parent.content)}
        description={parent.content} pending={actions.taskPending} error={actions.taskError}
        create={() => project && void actions.makeTask(project.id)} close={actions.close} />
    </div>
  );
}
