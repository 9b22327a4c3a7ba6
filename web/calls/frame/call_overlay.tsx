import { useRef, useState } from 'react';
import { useAppStore } from '../../app/navigation';
import { leaveMeeting } from '../api';
import { useMeeting } from '../queries';
import { MEETING_HOST, MeetingCallHost, VOICE_HOST } from './meeting_call_host';

/** How far the minimised call may be dragged: kept at least 8 px inside the window on every side. */
export const EDGE = 8;

export function clampOffset(
  natural: { left: number; top: number },
  size: { width: number; height: number },
  wanted: { left: number; top: number },
  viewport: { width: number; height: number },
): { x: number; y: number } {
  // When the window is smaller than the box plus both margins, the left and top limits win.
  const left = Math.max(EDGE, Math.min(wanted.left, viewport.width - EDGE - size.width));
  const top = Math.max(EDGE, Math.min(wanted.top, viewport.height - EDGE - size.height));
  return { x: left - natural.left, y: top - natural.top };
}

export function HeldCallChip({ meetingId }: { meetingId: string }) {
  const meeting = useMeeting(meetingId).data;
  return (
    <div className="pointer-events-auto flex items-center gap-2 rounded-full bg-neutral-800 px-3 py-1.5 text-sm text-white shadow" data-testid="held-call">
      <span>{`${meeting?.title ?? 'Call'} on hold`}</span>
      <button type="button" className="rounded-full bg-primary px-2 py-0.5 text-xs" onClick={() => useAppStore.getState().resumeCall(meetingId)}>
        Resume
      </button>
      <button
        type="button"
        className="rounded-full bg-destructive px-2 py-0.5 text-xs"
        onClick={() => void leaveMeeting(meetingId).catch(() => undefined).then(() => useAppStore.getState().removeHeldCall(meetingId))}
      >
        End
      </button>
    </div>
  );
}

/** Every call of the member above the pages: held ones mounted but hidden, the active one full or minimised. */
export function CallOverlay() {
  const { activeMeetingId, activeCallKind, heldCalls, callMinimized } = useAppStore();
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const drag = useRef<{ pointer: number; start: { x: number; y: number }; base: { x: number; y: number }; natural: { left: number; top: number }; size: { width: number; height: number } } | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const calls = [...heldCalls.map((c) => ({ ...c, held: true })), ...(activeMeetingId && activeCallKind ? [{ meetingId: activeMeetingId, kind: activeCallKind, held: false }] : [])];
  if (calls.length === 0) return null;

  const onPointerDown = (event: React.PointerEvent) => {
    if (!callMinimized || event.button !== 0 || !(event.target as HTMLElement).closest('[data-call-drag-handle]') || !box.current) return;
    const rect = box.current.getBoundingClientRect();
    drag.current = {
      pointer: event.pointerId,
      start: { x: event.clientX, y: event.clientY },
      base: offset,
      natural: { left: rect.left - offset.x, top: rect.top - offset.y },
      size: { width: rect.width, height: rect.height },
    };
    box.current.setPointerCapture?.(event.pointerId);
    box.current.style.cursor = 'grabbing';
  };
  const onPointerMove = (event: React.PointerEvent) => {
    const d = drag.current;
    if (!d || d.pointer !== event.pointerId) return;
    const wanted = { left: d.natural.left + d.base.x + event.clientX - d.start.x, top: d.natural.top + d.base.y + event.clientY - d.start.y };
    setOffset(clampOffset(d.natural, d.size, wanted, { width: window.innerWidth, height: window.innerHeight }));
  };
  const endDrag = (event: React.PointerEvent) => {
    if (drag.current?.pointer !== event.pointerId) return;
    drag.current = null;
    if (box.current) box.current.style.cursor = '';
  };

  return (
    <div className={`fixed inset-0 z-40 flex flex-col ${callMinimized ? 'pointer-events-none' : 'bg-surface'}`} data-testid="call-overlay">
      {calls.map((call) => {
        const host = <MeetingCallHost meetingId={call.meetingId} held={call.held} variant={call.kind === 'voice' ? VOICE_HOST : MEETING_HOST} />;
        if (call.held) {
          return (
            <div key={call.meetingId} hidden>
              {host}
            </div>
          );
        }
        return callMinimized ? (
          <div
            key={call.meetingId}
            ref={box}
            className="pointer-events-auto absolute right-5 bottom-5"
            style={{ transform: `translate(${offset.x}px, ${offset.y}px)` }}
            onPointerDown={onPointerDown}
            onPointerMove={onPointerMove}
            onPointerUp={endDrag}
            onPointerCancel={endDrag}
          >
            {host}
          </div>
        ) : (
          <div key={call.meetingId} className="relative min-h-0 flex-1">
            {host}
          </div>
        );
      })}
      {heldCalls.length > 0 && (
        // Over a full call the chips take a band of their own above it, so the call's title stays in
        // sight; over a minimised call they float at the top left of the page.
        <div className={callMinimized ? 'absolute top-3 left-3 flex flex-col items-start gap-2' : 'order-first flex flex-col items-start gap-2 px-3 pt-3 pb-1'} data-testid="held-calls">
          {heldCalls.map((call) => (
            <HeldCallChip key={call.meetingId} meetingId={call.meetingId} />
          ))}
        </div>
      )}
    </div>
  );
}
