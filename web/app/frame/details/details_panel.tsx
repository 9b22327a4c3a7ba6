import { useRef, type PointerEvent } from 'react';
import { useAppStore } from '../../navigation';
import { ChannelDetails } from './channel_details';
import { ConversationDetails } from './conversation_details';
import { DETAILS_TEXT, EmptyDetails, PanelHeader } from './details_parts';
import { detailsKindOf } from './details_rules';
import { MeetingDetails } from './meeting_details';
import { ProjectDetails } from './project_details';

export const DETAILS_PANEL_TEXT = {
  details: 'Details',
  noDetails: 'No details',
  openSomething: 'Open a channel, conversation, project, or meeting to see context here.',
};
const T = DETAILS_PANEL_TEXT;

function Content({ view }: { view: string }) {
  const kind = detailsKindOf(view);
  switch (kind) {
    case 'channel':
      return <ChannelDetails />;
    case 'dm':
      return <ConversationDetails />;
    case 'project':
      return <ProjectDetails />;
    case 'meeting':
    case 'voice':
      return <MeetingDetails kind={kind} />;
    default:
      return (<><PanelHeader title={T.details} /><EmptyDetails title={T.noDetails} text={T.openSomething} /></>);
  }
}

/** The resizable details panel at the right of the page, while `rightPanelOpen`. */
export function DetailsPanel() {
  const open = useAppStore((s) => s.rightPanelOpen);
  const width = useAppStore((s) => s.rightPanelWidth);
  const view = useAppStore((s) => s.activeView);
  const dragging = useRef(false);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    dragging.current = true;
    event.currentTarget.setPointerCapture?.(event.pointerId);
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (dragging.current) useAppStore.getState().setRightPanelWidth(window.innerWidth - event.clientX);
  };
  const stop = () => {
    dragging.current = false;
  };

  if (!open) return null;
  return (
    <aside data-testid="details-panel" style={{ width }} className="relative flex shrink-0 flex-col border-l border-border bg-surface-elevated">
      <div
        role="separator"
        aria-orientation="vertical"
        aria-label={DETAILS_TEXT.resize}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={stop}
        onPointerCancel={stop}
        className="absolute inset-y-0 -left-1 z-10 w-2 cursor-col-resize hover:bg-primary/20"
      />
      <Content view={view} />
    </aside>
  );
}
