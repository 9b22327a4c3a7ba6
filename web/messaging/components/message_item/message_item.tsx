/**
 * One message of a conversation or thread with the actions a member may take on it. Which actions
 * show is decided only from what the screen passes in; the item never reads permissions itself.
 */
import { memo, useMemo, useState } from 'react';
import { Pin, Star } from 'lucide-react';
import { cn, toast } from '@zentrova-one/ui';
import { getUserDisplayName } from '../../../app/lib';
import type { User } from '../../../app/api';
import { AttachmentPreview } from '../../../app/preview';
import { encodeMentions } from '../../lib/mentions';
import { useToggleMessageReaction } from '../../queries';
import type { CallKind, Message } from '../../types';
import { useMessageFormatSeams } from '../format_seams';
import { isMessageSaved, toggleSavedMessage } from '../saved';
import { CreateTaskFromMessageDialog, type TaskSource } from '../tasks';
import { MessageActionBar, type MessageActionSet } from './message_actions';
import { CallLine, OrdinaryContent, SystemLine } from './message_content';
import { MessageEditBox } from './message_edit';
import { MESSAGE_ITEM_TEXT as T } from './message_item_text';
import {
  authorLabel, decodedText, editResult, isCallMessage, reactionChips, replyCountLabel, shortTime, type UserMap,
} from './message_lines';

export interface MessageItemProps {
  message: Message;
  viewer: User | null;
  users: UserMap;
  showReplyButton?: boolean;
  showThreadCount?: boolean;
  onQuoteReply?(message: Message): void;
  onOpenThread?(message: Message): void;
  onEdit?(messageId: string, content: string): void;
  onDelete?(messageId: string): void;
  onPin?(message: Message): void;
  onForward?(message: Message): void;
  onJumpToMessage?(messageId: string): void;
  onCallBack?(kind: CallKind): void;
  /** A message refused for good after it was written offline: send it again, or drop it. */
  onRetrySend?(message: Message): void;
  onDiscardSend?(message: Message): void;
  /** Delete is offered on others' messages too. */
  canDeleteAny?: boolean;
  /** The viewer holds the permission to create tasks. */
  canCreateTask?: boolean;
  /** No avatar and no header (a follow-up from the same author). */
  compact?: boolean;
  highlighted?: boolean;
}

function MessageItemView(props: MessageItemProps) {
  const { message, viewer, users, showReplyButton = true, showThreadCount = true, compact = false } = props;
  const viewerId = viewer?.id ?? null;
  const isOwn = !!viewerId && message.senderId === viewerId;
  const label = authorLabel(message.senderId, viewerId, users);
  const [editing, setEditing] = useState<string | null>(null);
  const [saved, setSaved] = useState(() => isMessageSaved(message.id));
  const [taskSource, setTaskSource] = useState<TaskSource | null>(null);
  // The action bar (with its menu) is built the first time the row is pointed at, touched or
  // focused, not for every row drawn: scrolling stays cheap.
  const [armed, setArmed] = useState(false);
  const arm = () => setArmed(true);
  const react = useToggleMessageReaction();
  const { copyToClipboard } = useMessageFormatSeams();

  const plainText = useMemo(() => decodedText(message.content, users), [message.content, users]);
  const chips = useMemo(() => reactionChips(message.reactions, viewerId), [message.reactions, viewerId]);

  if (message.type === 'system') return <SystemLine message={message} label={label} />;

  const deleted = !!message.deletedAt;
  const call = isCallMessage(message);
  const canReact = !message.pending && !!viewer;
  const toggleReaction = (emoji: string) => {
    if (canReact) react.mutate({ messageId: message.id, emoji });
  };

  const actions: MessageActionSet = {
    react: toggleReaction,
    quoteReply: showReplyButton && props.onQuoteReply ? () => props.onQuoteReply!(message) : undefined,
    openThread: props.onOpenThread ? () => props.onOpenThread!(message) : undefined,
    createTask:
      props.canCreateTask && !call && plainText.trim()
        ? () => setTaskSource({ messageId: message.id, channelId: message.channelId, content: plainText })
        : undefined,
    edit: isOwn && props.onEdit && !call ? () => setEditing(plainText) : undefined,
    remove: props.onDelete && (isOwn || props.canDeleteAny) ? () => props.onDelete!(message.id) : undefined,
    copy: plainText.trim()
      ? () => void copyToClipboard(plainText).then(() => toast.success(T.messageCopied), () => undefined)
      : undefined,
    pin: props.onPin ? { pinned: !!message.pinnedAt, toggle: () => props.onPin!(message) } : undefined,
    forward: props.onForward && !call ? () => props.onForward!(message) : undefined,
    save: {
      saved,
      toggle: () =>
        setSaved(
          toggleSavedMessage({
            id: message.id, channelId: message.channelId, content: message.content, senderId: message.senderId, createdAt: message.createdAt,
          }),
        ),
    },
  };

  const saveEdit = (typed: string) => {
    const candidates = [...users.values()].map((user) => ({ id: user.id, name: getUserDisplayName(user) }));
    const result = editResult(typed, message.content, (text) => encodeMentions(text, candidates));
    if (result !== null) props.onEdit?.(message.id, result);
    setEditing(null);
  };

  const replies = message._count?.replies ?? 0;
  const showReplies = !deleted && showThreadCount && replies > 0 && (props.onOpenThread || props.onQuoteReply);
  const viewerName = viewer ? getUserDisplayName(viewer) : null;

  return (
    <div
      data-testid="message-item"
      data-message-id={message.id}
      tabIndex={0}
      onMouseEnter={arm}
      onFocus={arm}
      onTouchStart={arm}
      className={cn(
        'group relative flex gap-2 px-4 py-1 transition-colors duration-500 outline-none',
        isOwn && 'flex-row-reverse',
        props.highlighted && 'bg-primary/15',
      )}
    >
      {!compact ? (
        <div
          aria-hidden
          className={cn(
            'mt-1 flex size-8 shrink-0 items-center justify-center rounded-full text-sm font-semibold',
            isOwn ? 'bg-primary text-primary-foreground' : 'bg-border text-text',
          )}
        >
          {label.charAt(0).toUpperCase()}
        </div>
      ) : (
        <div className="w-8 shrink-0" />
      )}
      <div className={cn('flex min-w-0 max-w-[85%] flex-col gap-1 sm:max-w-[75%]', isOwn ? 'items-end' : 'items-start')}>
        {!compact && (
          <div className={cn('flex items-center gap-2 text-xs', isOwn && 'flex-row-reverse')}>
            <span className="font-semibold text-text">{label}</span>
            <time dateTime={message.createdAt} className="text-text-muted">{shortTime(message.createdAt)}</time>
            {message.pending && !message.notSent && <span className="text-warning">{T.sendingWhenOnline}</span>}
            {saved && (
              <span className="flex items-center gap-0.5 text-amber-500">
                <Star aria-hidden className="size-3 fill-current" />
                {T.saved}
              </span>
            )}
            {message.pinnedAt && !deleted && (props.onPin ? (
              <button type="button" aria-label={T.unpinMessage} onClick={() => props.onPin!(message)} className="text-primary">
                <Pin aria-hidden className="size-3" />
              </button>
            ) : (
              <span aria-label={T.pinned} className="text-primary"><Pin aria-hidden className="size-3" /></span>
            ))}
          </div>
        )}
        {editing !== null ? (
          <MessageEditBox initial={editing} save={saveEdit} cancel={() => setEditing(null)} />
        ) : (
          <div
            className={cn(
              'max-w-full min-w-0 overflow-x-auto rounded-2xl px-3 py-2 break-words',
              deleted
                ? 'bg-border/30 text-text-muted italic opacity-70'
                : isOwn
                  ? 'bg-primary text-primary-foreground'
                  : 'bg-surface-elevated text-text shadow-sm ring-1 ring-border',
            )}
          >
            {deleted ? (
              <span>{T.messageDeleted}</span>
            ) : call ? (
              <CallLine message={message} onCallBack={props.onCallBack} />
            ) : (
              <OrdinaryContent
                message={message} users={users} viewerId={viewerId} viewerName={viewerName} isOwn={isOwn}
                onJumpToMessage={props.onJumpToMessage}
              />
            )}
          </div>
        )}
        {message.editedAt && !deleted && <span className="text-xs text-text-muted">{T.edited}</span>}
        {!deleted && message.attachments.map((attachment) => <AttachmentPreview key={attachment.id} fileId={attachment.fileId} />)}
        {!deleted && chips.length > 0 && (
          <div className="flex flex-wrap gap-1">
            {chips.map((chip) => (
              <button
                key={chip.emoji}
                type="button"
                aria-pressed={chip.mine}
                disabled={!canReact}
                onClick={() => toggleReaction(chip.emoji)}
                className={cn(
                  'rounded-full border px-2 py-0.5 text-xs',
                  chip.mine ? 'border-primary bg-primary/15 text-text' : 'border-border bg-surface text-text-secondary',
                )}
              >
                {T.reactionLabel(chip.emoji, chip.count)}
              </button>
            ))}
          </div>
        )}
        {showReplies && (
          <button
            type="button"
            onClick={() => (props.onOpenThread ? props.onOpenThread(message) : props.onQuoteReply?.(message))}
            className="text-xs font-medium text-primary hover:underline"
          >
            {replyCountLabel(replies)}
          </button>
        )}
      </div>
      {message.notSent && (
        <div data-testid="not-sent" className={cn('flex items-center gap-2 text-xs', isOwn && 'flex-row-reverse')}>
          <span className="font-medium text-error">{T.notSent}</span>
          {props.onRetrySend && (
            <button type="button" onClick={() => props.onRetrySend!(message)} className="font-medium text-primary hover:underline">
              {T.retrySend}
            </button>
          )}
          {props.onDiscardSend && (
            <button type="button" onClick={() => props.onDiscardSend!(message)} className="text-text-muted hover:underline">
              {T.discardSend}
            </button>
          )}
        </div>
      )}
      {armed && !deleted && !message.pending && editing === null && <MessageActionBar actions={actions} isOwn={isOwn} />}
      {taskSource && <CreateTaskFromMessageDialog source={taskSource} close={() => setTaskSource(null)} />}
    </div>
  );
}

/** Memoised: a row draws again only when its own props change. */
export const MessageItem = memo(MessageItemView);
