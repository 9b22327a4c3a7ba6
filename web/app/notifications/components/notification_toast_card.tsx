import { useEffect, useState } from 'react';
import { cn } from '@zentrova-one/ui';
import type { NotificationCard } from '../lib/notification_arrivals';
import { NOTIFICATION_TEXT } from './texts';

export const CARD_LIFE_MS = 10_000;
export const CARD_SLIDE_OUT_MS = 300;

/**
 * One card: slides in, stays ten seconds, slides out and asks to be removed.
 * Clicking it opens its target; the close button only removes it.
 */
export function NotificationToastCard({
  card,
  onOpen,
  onRemove,
}: {
  card: NotificationCard;
  onOpen(card: NotificationCard): void;
  onRemove(id: string): void;
}) {
  const [phase, setPhase] = useState<'entering' | 'shown' | 'leaving'>('entering');
  useEffect(() => {
    const frame = requestAnimationFrame(() => setPhase('shown'));
    const leave = setTimeout(() => setPhase('leaving'), CARD_LIFE_MS);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(leave);
    };
    // A burst card that is replaced keeps its place and restarts its life.
  }, [card.title]);
  useEffect(() => {
    if (phase !== 'leaving') return;
    const gone = setTimeout(() => onRemove(card.id), CARD_SLIDE_OUT_MS);
    return () => clearTimeout(gone);
  }, [phase, card.id, onRemove]);

  return (
    <div
      role="status"
      data-testid="notification-card"
      className={cn(
        'pointer-events-auto flex items-start gap-3 rounded-lg border border-border bg-surface-elevated p-3 text-sm text-text shadow-lg',
        'transition-all duration-300 ease-out',
        phase === 'shown' ? 'translate-x-0 opacity-100' : 'translate-x-[110%] opacity-0',
      )}
    >
      <button type="button" onClick={() => onOpen(card)} className="min-w-0 flex-1 text-left">
        <p className="font-semibold break-words">{card.title}</p>
        {card.body ? <p className="mt-0.5 break-words text-text-muted">{card.body}</p> : null}
      </button>
      <button
        type="button"
        aria-label={NOTIFICATION_TEXT.close}
        onClick={() => onRemove(card.id)}
        className="shrink-0 rounded px-1 text-text-muted hover:bg-border/60 hover:text-text"
      >
        ×
      </button>
    </div>
  );
}
