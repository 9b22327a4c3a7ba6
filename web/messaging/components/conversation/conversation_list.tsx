/**
 * The one message list of the channel, direct-message and thread screens. Only the rows in view
 * (and a few around them) are drawn; rows are memoised, so a new message draws one row. The list
 * follows new messages while it is within 80 px of the bottom, keeps its place when older pages
 * arrive, and can find a message pages back. While it follows, it lets the conversation drop pages
 * far above the view (`releaseOlder`).
 */
import { useCallback, useEffect, useImperativeHandle, useLayoutEffect, useRef, useState, type ReactNode, type Ref } from 'react';
import { useVirtualizer, type Rect } from '@tanstack/react-virtual';
import { ArrowDown } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import type { Message } from '../../types';
import { MessageItem, type MessageItemProps } from '../message_item';
import { isSelectable } from '../message_item/message_lines';
import { CONVERSATION_TEXT as T, STICK_TO_BOTTOM_PX, dayChipText } from './conversation_text';
import { findMessage, JUMP_HIGHLIGHT_MS, sleep } from './jump_to_message';

export interface ConversationController {
  /** Finds the message (fetching older pages as needed), scrolls it to the middle and highlights it. */
  jumpToMessage(messageId: string): Promise<void>;
  /** Turns following on and scrolls to the newest message (before a send or an attachment). */
  stickToBottom(): void;
}

/** What every row gets; memoise it so rows stay unchanged between draws. */
export type ConversationItemProps = Omit<MessageItemProps, 'message' | 'compact' | 'highlighted'>;

export interface ConversationSelection {
  selected: ReadonlySet<string>;
  toggle(message: Message): void;
}

export interface ConversationListProps {
  /** The conversation shown; a change scrolls to the bottom and turns following on. */
  conversationKey: string;
  messages: readonly Message[];
  itemProps: ConversationItemProps;
  hasOlder: boolean;
  loadingOlder: boolean;
  loadOlder(): Promise<unknown>;
  /** Called while following after the messages changed; `stillFollowing` tells, later, whether it still is. */
  releaseOlder?(stillFollowing: () => boolean): void;
  emptyText: string;
  loading?: boolean;
  selection?: ConversationSelection | null;
  /** Drawn under the last message (e.g. "Seen"). */
  footer?: ReactNode;
  controllerRef?: Ref<ConversationController>;
  /** The list's size before it is measured (tests and first draw). */
  initialRect?: Rect;
}

const ESTIMATED_ROW_PX = 72;
const FOLLOW_UP_MS = 5 * 60_000;

/** A follow-up from the same author within five minutes on the same day draws without a header. */
function isFollowUp(previous: Message | undefined, message: Message): boolean {
  if (!previous || previous.senderId !== message.senderId || previous.type === 'system' || message.type === 'system') return false;
  const gap = Date.parse(message.createdAt) - Date.parse(previous.createdAt);
  return gap >= 0 && gap < FOLLOW_UP_MS && previous.createdAt.slice(0, 10) === message.createdAt.slice(0, 10);
}

export function ConversationList(props: ConversationListProps) {
  const { conversationKey, messages, itemProps, hasOlder, loadingOlder, loadOlder, selection } = props;
  const scrollRef = useRef<HTMLDivElement>(null);
  const sticking = useRef(true);
  const [showJump, setShowJump] = useState(false);
  const [highlighted, setHighlighted] = useState<string | null>(null);
  const latest = useRef({ messages, hasOlder, loadOlder, releaseOlder: props.releaseOlder });
  latest.current = { messages, hasOlder, loadOlder, releaseOlder: props.releaseOlder };
  // A jump fetching older pages must keep them until it has found its message.
  const finding = useRef(false);

  const getItemKey = useCallback((index: number) => messages[index]?.id ?? index, [messages]);
  const virtualizer = useVirtualizer({
    count: messages.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ESTIMATED_ROW_PX,
    getItemKey,
    overscan: 6,
    initialRect: props.initialRect,
  });

  // A new conversation starts at the bottom, following.
  useLayoutEffect(() => {
    sticking.current = true;
    setShowJump(false);
    setHighlighted(null);
  }, [conversationKey]);

  // Older pages prepended: keep the rows in view where they were.
  const edges = useRef({ first: messages[0]?.id, last: messages.at(-1)?.id, count: messages.length });
  useLayoutEffect(() => {
    const before = edges.current;
    edges.current = { first: messages[0]?.id, last: messages.at(-1)?.id, count: messages.length };
    const element = scrollRef.current;
    if (!element || sticking.current || before.count === 0 || before.first === messages[0]?.id) return;
    const added = messages.findIndex((message) => message.id === before.first);
    if (added > 0) element.scrollTop += virtualizer.measurementsCache[added]?.start ?? added * ESTIMATED_ROW_PX;
  }, [messages, virtualizer]);

  // While following, any change of the content's height scrolls to the bottom again.
  const totalSize = virtualizer.getTotalSize();
  useLayoutEffect(() => {
    const element = scrollRef.current;
    if (element && sticking.current) element.scrollTop = element.scrollHeight;
  }, [totalSize, messages.length, conversationKey, props.footer]);

  useEffect(() => {
    if (!sticking.current || finding.current) return;
    latest.current.releaseOlder?.(() => sticking.current && !finding.current);
  }, [messages]);

  const onScroll = () => {
    const element = scrollRef.current;
    if (!element) return;
    const distance = element.scrollHeight - element.scrollTop - element.clientHeight;
    sticking.current = distance < STICK_TO_BOTTOM_PX;
    setShowJump(!sticking.current && element.scrollHeight > element.clientHeight);
  };

  const scrollToBottom = (smooth: boolean) => {
    const element = scrollRef.current;
    sticking.current = true;
    setShowJump(false);
    if (!element) return;
    if (smooth && typeof element.scrollTo === 'function') element.scrollTo({ top: element.scrollHeight, behavior: 'smooth' });
    else element.scrollTop = element.scrollHeight;
  };

  const highlightTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(highlightTimer.current), []);

  useImperativeHandle(
    props.controllerRef,
    () => ({
      stickToBottom: () => scrollToBottom(false),
      jumpToMessage: async (messageId) => {
        finding.current = true;
        const found = await findMessage(messageId, {
          isLoaded: (id) => latest.current.messages.some((message) => message.id === id),
          hasOlder: () => latest.current.hasOlder,
          fetchOlder: () => latest.current.loadOlder(),
          wait: sleep,
        }).finally(() => (finding.current = false));
        if (!found) return;
        const index = latest.current.messages.findIndex((message) => message.id === messageId);
        sticking.current = false;
        virtualizer.scrollToIndex(index, { align: 'center' });
        setHighlighted(messageId);
        clearTimeout(highlightTimer.current);
        highlightTimer.current = setTimeout(() => setHighlighted(null), JUMP_HIGHLIGHT_MS);
      },
    }),
    [virtualizer],
  );

  const rows = virtualizer.getVirtualItems();
  const offset = virtualizer.scrollOffset ?? 0;
  const topRow = rows.find((row) => row.end > offset) ?? rows[0];
  const chip = topRow ? dayChipText(messages[topRow.index]!.createdAt) : '';

  return (
    <div className="relative flex min-h-0 flex-1 flex-col">
      {hasOlder && (
        <div className="flex justify-center border-b border-border/60 py-1">
          <Button variant="ghost" size="sm" disabled={loadingOlder} onClick={() => void loadOlder()}>
            {loadingOlder ? T.loading : T.loadOlder}
          </Button>
        </div>
      )}
      {chip && (
        <div data-testid="date-chip" className="pointer-events-none absolute inset-x-0 z-10 flex justify-center"
          style={{ top: hasOlder ? 44 : 6 }}>
          <span className="rounded-full border border-border bg-surface-elevated px-3 py-0.5 text-xs text-text-secondary shadow-sm">{chip}</span>
        </div>
      )}
      <div
        ref={scrollRef}
        onScroll={onScroll}
        role="log"
        aria-label={T.messages}
        data-testid="conversation-scroll"
        className="min-h-0 flex-1 overflow-y-auto overscroll-contain pt-9 pb-2"
      >
        {messages.length === 0 && !props.loading ? (
          <p className="flex h-full items-center justify-center p-6 text-sm text-text-muted">{props.emptyText}</p>
        ) : (
          <div className="relative w-full" style={{ height: totalSize }}>
            {rows.map((row) => {
              const message = messages[row.index]!;
              const item = (
                <MessageItem
                  {...itemProps}
                  message={message}
                  compact={isFollowUp(messages[row.index - 1], message)}
                  highlighted={highlighted === message.id}
                />
              );
              return (
                <div
                  key={row.key}
                  data-index={row.index}
                  ref={virtualizer.measureElement}
                  className="absolute top-0 left-0 w-full"
                  style={{ transform: `translateY(${row.start}px)` }}
                >
                  {selection ? <SelectableRow message={message} selection={selection}>{item}</SelectableRow> : item}
                </div>
              );
            })}
          </div>
        )}
        {props.footer}
      </div>
      {showJump && (
        <Button
          size="icon"
          aria-label={T.jumpToLatest}
          title={T.jumpToLatest}
          onClick={() => scrollToBottom(true)}
          className="absolute right-4 bottom-4 z-10 rounded-full shadow-lg"
        >
          <ArrowDown aria-hidden />
        </Button>
      )}
    </div>
  );
}

function SelectableRow({ message, selection, children }: { message: Message; selection: ConversationSelection; children: ReactNode }) {
  const selectable = isSelectable(message);
  const checked = selection.selected.has(message.id);
  const toggle = () => selectable && selection.toggle(message);
  return (
    <div
      role="checkbox"
      aria-checked={checked}
      aria-disabled={!selectable}
      aria-label={T.selectMessage}
      tabIndex={selectable ? 0 : -1}
      onClick={toggle}
      onKeyDown={(event) => {
        if (event.key === ' ' || event.key === 'Enter') {
          event.preventDefault();
          toggle();
        }
      }}
      className={cn('flex items-center gap-1 pl-3', selectable ? 'cursor-pointer hover:bg-border/30' : 'opacity-40', checked && 'bg-primary/10')}
    >
      <input type="checkbox" tabIndex={-1} aria-hidden readOnly checked={checked} disabled={!selectable} className="size-4 accent-primary" />
      <div className="pointer-events-none min-w-0 flex-1">{children}</div>
    </div>
  );
}
