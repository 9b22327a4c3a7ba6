import { useState } from 'react';
import { useAppStore } from '../../app/navigation';
import { useDeleteMessage, useMessages, useToggleMessageReaction, useUpdateMessage } from '../queries';
import { useSendOrQueue } from '../send_queries';
import type { Message } from '../types';
import { HARNESS_TEXT } from './harness_text';

/** One channel's messages, oldest to newest, with a composer and per-message actions. */
export function HarnessChannel({ channelId, userId }: { channelId: string; userId: string }) {
  const { messages, isLoading } = useMessages(channelId);
  const [draft, setDraft] = useState('');
  const [failure, setFailure] = useState('');
  const pending = useAppStore((state) => state.pendingCount);
  const { sendOrQueue, isPending } = useSendOrQueue({
    onSendFailed: (text, _input, error) => {
      setDraft(text);
      setFailure(error instanceof Error ? error.message : String(error));
    },
  });
  const send = async () => {
    const content = draft;
    setDraft('');
    setFailure('');
    await sendOrQueue({ channelId, content, senderId: userId });
  };
  if (isLoading) return <p>…</p>;
  return (
    <section>
      <ol className="mb-4 grid gap-2">
        {messages.map((message) => (
          <HarnessMessage key={message.id} message={message} own={message.senderId === userId} channelId={channelId} />
        ))}
      </ol>
      <div className="flex gap-2">
        <input aria-label={HARNESS_TEXT.message} value={draft} onChange={(e) => setDraft(e.target.value)} className="flex-1 border px-1" />
        <button type="button" onClick={send} disabled={isPending || !draft.trim()} className="border px-2">{HARNESS_TEXT.send}</button>
      </div>
      <p data-testid="pending-count">{pending} {HARNESS_TEXT.queued}</p>
      {failure && <p role="alert">{failure}</p>}
    </section>
  );
}

function HarnessMessage({ message, own, channelId }: { message: Message; own: boolean; channelId: string }) {
  const [editing, setEditing] = useState<string | null>(null);
  const update = useUpdateMessage(channelId);
  const remove = useDeleteMessage(channelId);
  const react = useToggleMessageReaction();
  const reactions = Object.entries(
    message.reactions.reduce<Record<string, number>>((counts, r) => ({ ...counts, [r.emoji]: (counts[r.emoji] ?? 0) + 1 }), {}),
  );
  return (
    <li data-testid="message" data-id={message.id} className={message.pending ? 'opacity-60' : ''}>
      {message.deletedAt ? (
        <em>{HARNESS_TEXT.deleted}</em>
      ) : editing !== null ? (
        <span>
          <input aria-label={HARNESS_TEXT.edit} value={editing} onChange={(e) => setEditing(e.target.value)} className="border" />
          <button type="button" onClick={() => update.mutateAsync({ messageId: message.id, content: editing }).then(() => setEditing(null))}>
            {HARNESS_TEXT.save}
          </button>
        </span>
      ) : (
        <span data-testid="content">{message.content}</span>
      )}
      {message.editedAt && !message.deletedAt && <span> {HARNESS_TEXT.edited}</span>}
      {message.pending && <span> {HARNESS_TEXT.pending}</span>}
      {!message.deletedAt && reactions.map(([emoji, count]) => (
        <span key={emoji} data-testid="reaction"> {emoji} {count}</span>
      ))}
      {!message.pending && !message.deletedAt && (
        <span className="ml-2 inline-flex gap-1">
          <button type="button" onClick={() => react.mutate({ messageId: message.id, emoji: '👍' })}>{HARNESS_TEXT.react}</button>
          {own && <button type="button" onClick={() => setEditing(message.content)}>{HARNESS_TEXT.edit}</button>}
          {own && <button type="button" onClick={() => remove.mutate(message.id)}>{HARNESS_TEXT.remove}</button>}
        </span>
      )}
    </li>
  );
}
