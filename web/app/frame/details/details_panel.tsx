import { lazy, Suspense, useRef, type ComponentType, type PointerEvent } from 'react';
import { DETAILS_TEXT, EmptyDetails, PanelHeader } from '../../details';
import type { DetailsSection, DetailsSectionProps } from '../../manifest';
import { useAppStore, type ViewId } from '../../navigation';
import { DETAILS_SECTIONS } from '../feature_registry';

export const DETAILS_PANEL_TEXT = {
  details: 'Details',
  noDetails: 'No details',
  openSomething: 'Open a channel, conversation, project, or meeting to see context here.',
};
const T = DETAILS_PANEL_TEXT;

const loaded = new Map<DetailsSection, ComponentType<DetailsSectionProps>>();

/** The section registered for a view, loaded once; none for a view without one. */
export function detailsSectionOf(view: string, sections: readonly DetailsSection[] = DETAILS_SECTIONS): ComponentType<DetailsSectionProps> | null {
  const section = sections.find((s) => s.views.includes(view as ViewId));
  if (!section) return null;
  let component = loaded.get(section);
  if (!component) {
    component = lazy(section.section);
    loaded.set(section, component);
  }
  return component;
}

function Content({ view }: { view: ViewId }) {
  const Section = detailsSectionOf(view);
  if (!Section) return (<><PanelHeader title={T.details} /><EmptyDetails title={T.noDetails} text={T.openSomething} /></>);
  return (
    <Suspense fallback={<PanelHeader title={T.details} />}>
      <Section view={view} />
    </Suspense>
  );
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
      <Content view={view as ViewId} />
    </aside>
  );
}
