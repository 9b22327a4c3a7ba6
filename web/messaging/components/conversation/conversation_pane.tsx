/**
 * What the channel and direct-message screens share under their headers: the pinned bar, the
 * message list, the typing line, the composer with its quote reply and attachments, pinning and
 * forwarding by selection. Each screen passes what it allows.
 */
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from 'react';
import { toastError } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';
import { useUploadFile, type UploadTarget } from '../../../app/files';
import { useDeleteMessage, usePinMessage, usePinnedMessages, useUnpinMessage, useUpdateMessage } from '../../queries';
import { useUnsentMessages, withUnsent } from '../../refused_messages';
import { useSendOrQueue } from '../../send_queries';
import type { CallKind, Channel, Message } from '../../types';
import { Composer, type ComposerMember } from '../composer';
import { draftKeys } from '../composer/draft_store';
import { ForwardMessagesDialog } from '../forwarding';
import { authorLabel, decodedText } from '../message_item/message_lines';
import { PinMessageDialog, PinnedMessagesBar } from '../pins';
import { ConversationList, type ConversationController, type ConversationItemProps } from './conversation_list';
import { TypingLine, useOptionalRealtime } from './conversation_realtime';
import { useDraftStore } from './draft_store_context';
import { SelectionBar } from './selection_bar';
import { useForwardSelection } from './use_forward_selection';

export interface ConversationRights {
  send: boolean;
  upload: boolean;
  /** Edit own messages; pin and unpin. */
  edit: boolean;
  deleteOwn: boolean;
  deleteAny: boolean;
  createTask: boolean;
}

export interface ConversationMessages {
  messages: readonly Message[];
  loading: boolean;
  hasOlder: boolean;
  loadingOlder: boolean;
  loadOlder(): Promise<unknown>;
  /** Drops pages far above the view while the list follows the newest message. */
  releaseOlder?(stillFollowing: () => boolean): void;
}

export interface ConversationPaneProps {
  channel: Channel;
  channels: Channel[];
  data: ConversationMessages;
  viewer: User | null;
  users: ReadonlyMap<string, User>;
  rights: ConversationRights;
  placeholder: string;
  emptyText: string;
  uploadTarget: UploadTarget;
  typingUserIds: readonly string[];
  controllerRef: RefObject<ConversationController | null>;
  onOpenThread?(message: Message): void;
  onCallBack?(kind: CallKind): void;
  footer?: ReactNode;
}

export function ConversationPane(props: ConversationPaneProps) {
  const { channel, data, viewer, users, rights, controllerRef } = props;
  const channelId = channel.id;
  const viewerId = viewer?.id ?? null;
  const drafts = useDraftStore();
  const realtime = useOptionalRealtime();
  const [replyTo, setReplyTo] = useState<Message | null>(null);
  const [pinTarget, setPinTarget] = useState<Message | null>(null);
  const selection = useForwardSelection(channelId, data.messages, viewerId, users);
  useEffect(() => {
    setReplyTo(null);
    setPinTarget(null);
  }, [channelId]);

  const update = useUpdateMessage(channelId);
  const remove = useDeleteMessage(channelId);
  const pin = usePinMessage();
  const unpin = useUnpinMessage();
  const pinned = usePinnedMessages(channelId);
  const { sendOrQueue, isPending } = useSendOrQueue();
  const uploader = useUploadFile();

  // Row callbacks read the latest state through a ref, so the props every row gets stay the same.
  const latest = useRef({ props, selection, unpin });
  latest.current = { props, selection, unpin };
  const jumpToMessage = useCallback((id: string) => void controllerRef.current?.jumpToMessage(id), [controllerRef]);
  const onPin = useCallback((message: Message) => {
    if (message.pinnedAt) latest.current.unpin.mutate(message.id);
    else setPinTarget(message);
  }, []);
  const onOpenThread = useCallback((message: Message) => latest.current.props.onOpenThread?.(message), []);
  const onCallBack = useCallback((kind: CallKind) => latest.current.props.onCallBack?.(kind), []);
  const onForward = useCallback((message: Message) => latest.current.selection.start(message), []);
  const { mutate: updateMessage } = update;
  const { mutate: removeMessage } = remove;
  const onEdit = useCallback((messageId: string, content: string) => updateMessage({ messageId, content }), [updateMessage]);
  const onDelete = useCallback((messageId: string) => removeMessage(messageId), [removeMessage]);
  const hasThreads = !!props.onOpenThread;
  const hasCallBack = !!props.onCallBack;

  const unsent = useUnsentMessages(channelId, viewerId);
  const unsentActions = useRef(unsent);
  unsentActions.current = unsent;
  const onRetrySend = useCallback((message: Message) => void unsentActions.current.retry(message), []);
  const onDiscardSend = useCallback((message: Message) => void unsentActions.current.discard(message), []);
  const shownMessages = useMemo(() => withUnsent(data.messages, unsent.messages), [data.messages, unsent.messages]);

  const itemProps: ConversationItemProps = useMemo(
    () => ({
      viewer,
      onRetrySend,
      onDiscardSend,
      users,
      onQuoteReply: setReplyTo,
      onOpenThread: hasThreads ? onOpenThread : undefined,
      showThreadCount: hasThreads,
      onEdit: rights.edit ? onEdit : undefined,
      onDelete: rights.deleteOwn ? onDelete : undefined,
      canDeleteAny: rights.deleteAny,
      onPin: rights.edit ? onPin : undefined,
      onForward,
      onJumpToMessage: jumpToMessage,
      onCallBack: hasCallBack ? onCallBack : undefined,
      canCreateTask: rights.createTask,
    }),
    [viewer, users, hasThreads, hasCallBack, rights.edit, rights.deleteOwn, rights.deleteAny, rights.createTask,
      onEdit, onDelete, onPin, onOpenThread, onForward, jumpToMessage, onCallBack, onRetrySend, onDiscardSend],
  );

  const members: ComposerMember[] = useMemo(
    () =>
      channel.members
        .filter((member) => member.userId !== viewerId)
        .map((member) => ({ id: member.userId, name: getUserDisplayName(users.get(member.userId)) })),
    [channel.members, viewerId, users],
  );

  const replyFields = (target: Message | null) =>
    target
      ? {
          replyToMessageId: target.id,
          replyTo: { id: target.id, senderId: target.senderId, content: target.content, createdAt: target.createdAt },
        }
      : {};

  const send = (content: string) => {
    controllerRef.current?.stickToBottom();
    const fields = replyFields(replyTo);
    setReplyTo(null);
    return sendOrQueue({ channelId, content, senderId: viewerId ?? undefined, ...fields });
  };

  const attach = async (file: File) => {
    controllerRef.current?.stickToBottom();
    const fields = replyFields(replyTo);
    setReplyTo(null);
    try {
      const record = await uploader.upload(file, props.uploadTarget);
      await sendOrQueue({ channelId, content: '', attachmentIds: [record.id], senderId: viewerId ?? undefined, ...fields });
    } catch (error) {
      toastError(error);
    }
  };

  const typingNames = props.typingUserIds.map((id) => getUserDisplayName(users.get(id)));

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <PinnedMessagesBar pinned={pinned.data ?? []} users={users} viewerId={viewerId} select={(message) => jumpToMessage(message.id)} />
      <ConversationList
        conversationKey={channelId}
        messages={shownMessages}
        itemProps={itemProps}
        hasOlder={data.hasOlder}
        loadingOlder={data.loadingOlder}
        loadOlder={data.loadOlder}
        releaseOlder={data.releaseOlder}
        loading={data.loading}
        emptyText={props.emptyText}
        selection={selection.active ? selection : null}
        footer={props.footer}
        controllerRef={controllerRef}
      />
      <TypingLine names={typingNames} />
      {selection.active ? (
        <SelectionBar selection={selection} />
      ) : (
        <div className="px-3 pb-3">
          <Composer
            placeholder={props.placeholder}
            draftKey={draftKeys.channel(channelId)}
            drafts={drafts}
            channelId={channelId}
            members={members}
            sending={isPending}
            disabled={!rights.send}
            onSend={send}
            onTyping={realtime ? (typing: boolean, id: string) => realtime.sendTyping(id, typing) : undefined}
            onAttach={rights.upload ? (file: File) => void attach(file) : undefined}
            replyTo={replyTo ? { author: authorLabel(replyTo.senderId, viewerId, users), content: decodedText(replyTo.content, users) } : null}
            onCancelReply={() => setReplyTo(null)}
          />
        </div>
      )}
      <PinMessageDialog
        message={pinTarget}
        users={users}
        viewerId={viewerId}
        pending={pin.isPending}
        confirm={({ durationMinutes, notify }) =>
          pinTarget && pin.mutate({ messageId: pinTarget.id, durationMinutes, notify }, { onSuccess: () => setPinTarget(null) })
        }
        close={() => setPinTarget(null)}
      />
      <ForwardMessagesDialog
        open={selection.dialogOpen}
        channels={props.channels}
        viewerId={viewerId}
        users={users}
        pending={selection.pending}
        forward={(ids) => void selection.forward(ids)}
        close={selection.closeDialog}
      />
    </div>
  );
}
