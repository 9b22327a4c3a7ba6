import { PhoneMissed, PhoneOff, Pin, Phone } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { callMessageLabel } from '../../lib/call_label';
import { linkCardUrl } from '../../lib/link_url';
import { fetchLinkPreviewImage } from '../../api';
import { useLinkPreview } from '../../queries';
import { MessageBody } from '../message_body';
import { LinkPreviewCard } from '../link_preview_card';
import type { CallKind, Message } from '../../types';
import { MESSAGE_ITEM_TEXT as T } from './message_item_text';
import { authorLabel, decodedText, forwardedFromName, type UserMap } from './message_lines';

/** A system line: centred, italic, with a pin icon; no bubble. */
export function SystemLine({ message, label }: { message: Message; label: string }) {
  return (
    <p className="flex items-center justify-center gap-1.5 py-1 text-xs text-text-muted italic">
      <Pin aria-hidden className="size-3" />
      {label} {message.content}
    </p>
  );
}

export function CallLine({ message, onCallBack }: { message: Message; onCallBack?(kind: CallKind): void }) {
  const { kind, status } = message.metadata ?? {};
  const missed = status === 'declined' || status === 'unavailable';
  const Icon = missed ? PhoneMissed : status === 'ended' ? PhoneOff : Phone;
  return (
    <div className="flex items-center gap-2 text-sm">
      <Icon aria-hidden className="size-4 text-rose-500" />
      <span>{callMessageLabel({ kind: kind ?? 'audio', status: status ?? 'missed' })}</span>
      {onCallBack && (
        <Button size="sm" variant="secondary" onClick={() => onCallBack(kind === 'video' ? 'video' : 'audio')}>
          {T.callBack}
        </Button>
      )}
    </div>
  );
}

interface OrdinaryProps {
  message: Message;
  users: UserMap;
  viewerId: string | null;
  viewerName: string | null;
  isOwn: boolean;
  onJumpToMessage?(messageId: string): void;
}

/** Forwarded line, quote block, body and link card of an ordinary message. */
export function OrdinaryContent({ message, users, viewerId, viewerName, isOwn, onJumpToMessage }: OrdinaryProps) {
  const forwarded = message.metadata?.forwarded;
  const from = forwardedFromName(message, users);
  const quote = message.metadata?.replyTo;
  return (
    <div className="flex min-w-0 flex-col gap-1">
      {forwarded && (
        <p className={cn('text-xs italic', isOwn ? 'text-white/80' : 'text-text-muted')}>
          {T.forwarded}
          {from && `${T.forwardedFrom}${from}`}
        </p>
      )}
      {quote && (
        <button
          type="button"
          data-testid="quote-block"
          disabled={!onJumpToMessage}
          onClick={() => onJumpToMessage?.(quote.id)}
          className={cn(
            'rounded border-l-2 px-2 py-1 text-left text-xs',
            isOwn ? 'border-white/70 bg-white/15 text-white' : 'border-primary bg-border/40 text-text-secondary',
          )}
        >
          <span className="block font-semibold">{authorLabel(quote.senderId, viewerId, users)}</span>
          <span className="line-clamp-2">{decodedText(quote.content, users).trim() || T.attachment}</span>
        </button>
      )}
      {message.content && (
        <MessageBody content={message.content} users={users} viewerId={viewerId} viewerMentionName={viewerName} isOwn={isOwn} />
      )}
      <LinkCard message={message} isOwn={isOwn} />
    </div>
  );
}

function LinkCard({ message, isOwn }: { message: Message; isOwn: boolean }) {
  const url = linkCardUrl(message);
  const { data, isLoading } = useLinkPreview(url);
  if (!url) return null;
  return <LinkPreviewCard url={url} isOwn={isOwn} preview={isLoading ? undefined : (data ?? null)} loadImage={fetchLinkPreviewImage} />;
}
