import { useEffect, useSyncExternalStore } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { humanizeError } from '../../api';
import { clock, readStoredValue, writeStoredValue } from '../../platform';
import { downloadPercent, formatMegabytes } from '../lib/megabytes';
import { UpdateController, type UpdateState } from '../lib/update_controller';
import {
  AUTOMATIC_CHECK_MS,
  CHECK_FOR_UPDATES_EVENT,
  DISMISSED_UPDATE_KEY,
  UPDATE_CHECK_RESULT_EVENT,
  UPDATE_TEXT,
} from '../lib/update_texts';
import { shellUpdater, type UpdaterClient } from '../updater_client';
import { updatesActive } from '../updates_active';

export function createUpdateController(client: UpdaterClient = shellUpdater): UpdateController {
  return new UpdateController({
    client,
    humanize: humanizeError,
    readDismissed: () => readStoredValue(DISMISSED_UPDATE_KEY),
    writeDismissed: (version) => writeStoredValue(DISMISSED_UPDATE_KEY, version),
    announce: (result) => window.dispatchEvent(new CustomEvent(UPDATE_CHECK_RESULT_EVENT, { detail: result })),
    logFailure: (error) => console.error('[updater] update check failed:', error),
  });
}

export { updatesActive };

function Progress({ state }: { state: UpdateState }) {
  const done = formatMegabytes(state.downloaded);
  if (state.total === null) {
    return (
      <div className="flex flex-col gap-2">
        <div className="h-2 overflow-hidden rounded-full bg-border" role="progressbar" aria-label={UPDATE_TEXT.downloading}>
          <div className="h-full w-1/3 animate-pulse rounded-full bg-primary" />
        </div>
        <p className="text-xs text-text-secondary">{UPDATE_TEXT.downloaded(done)}</p>
      </div>
    );
  }
  const percent = downloadPercent(state.downloaded, state.total);
  return (
    <div className="flex flex-col gap-2">
      <div className="h-2 overflow-hidden rounded-full bg-border" role="progressbar" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
        <div className="h-full rounded-full bg-primary transition-[width]" style={{ width: `${percent}%` }} />
      </div>
      <p className="text-xs text-text-secondary">{UPDATE_TEXT.progress(percent, done, formatMegabytes(state.total))}</p>
    </div>
  );
}

/** The dialog of one update flow; open while an update is shown, downloading, installed or failed. */
export function UpdateDialog({ controller }: { controller: UpdateController }) {
  const state = useSyncExternalStore(controller.subscribe, controller.getState, controller.getState);
  const { status, update } = state;
  const open = status === 'available' || status === 'downloading' || status === 'installed' || status === 'error';
  const locked = status === 'downloading';
  const title =
    status === 'installed' ? UPDATE_TEXT.titleInstalled : status === 'error' ? UPDATE_TEXT.titleError : UPDATE_TEXT.titleAvailable(update?.version ?? '');
  return (
    <Dialog open={open} onOpenChange={(next) => !next && !locked && controller.dismiss()}>
      <DialogContent
        onEscapeKeyDown={(e) => locked && e.preventDefault()}
        onPointerDownOutside={(e) => locked && e.preventDefault()}
        onInteractOutside={(e) => locked && e.preventDefault()}
        className={locked ? '[&>button:last-child]:hidden' : undefined}
      >
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription>
            {status === 'available' && UPDATE_TEXT.available(update?.currentVersion ?? '')}
            {status === 'downloading' && UPDATE_TEXT.downloading}
            {status === 'installed' && UPDATE_TEXT.installed}
            {status === 'error' && UPDATE_TEXT.failed}
          </DialogDescription>
        </DialogHeader>
        {status === 'available' && update?.body && <p className="max-h-60 overflow-auto text-sm whitespace-pre-wrap text-text-secondary">{update.body}</p>}
        {status === 'downloading' && <Progress state={state} />}
        {status === 'error' && state.error && <p role="alert" className="text-sm text-error">{state.error}</p>}
        {state.restartError && <p role="alert" className="text-sm text-error">{state.restartError}</p>}
        <div className="mt-4 flex justify-end gap-2">
          {status === 'available' && (
            <>
              <Button variant="secondary" onClick={() => controller.dismiss()}>{UPDATE_TEXT.notNow}</Button>
              <Button onClick={() => void controller.install()}>{UPDATE_TEXT.updateNow}</Button>
            </>
          )}
          {status === 'installed' && (
            <>
              <Button variant="secondary" onClick={() => controller.dismiss()}>{UPDATE_TEXT.later}</Button>
              <Button onClick={() => void controller.restart()} disabled={state.restarting}>
                {state.restarting ? UPDATE_TEXT.restarting : UPDATE_TEXT.restartNow}
              </Button>
            </>
          )}
          {status === 'error' && (
            <>
              <Button variant="secondary" onClick={() => controller.dismiss()}>{UPDATE_TEXT.dismiss}</Button>
              <Button onClick={() => void controller.retry()}>{UPDATE_TEXT.retry}</Button>
            </>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}

/**
 * Checks at mount, every 30 minutes and on "zentrova-one:check-for-updates";
 * shows the update dialog. Renders nothing outside the shell or on a phone or tablet.
 */
export function UpdatePrompt({ controller }: { controller?: UpdateController }) {
  const active = controller !== undefined || updatesActive();
  const flow = useUpdateFlow(active, controller);
  return flow ? <UpdateDialog controller={flow} /> : null;
}

let shared: UpdateController | null = null;

function useUpdateFlow(active: boolean, given?: UpdateController): UpdateController | null {
  const controller = active ? (given ?? (shared ??= createUpdateController())) : null;
  useEffect(() => {
    if (!controller) return;
    let timer: unknown = null;
    const schedule = () => {
      timer = clock().setTimer(() => {
        void controller.check(false);
        schedule();
      }, AUTOMATIC_CHECK_MS);
    };
    const manual = () => void controller.check(true);
    void controller.check(false);
    schedule();
    window.addEventListener(CHECK_FOR_UPDATES_EVENT, manual);
    return () => {
      clock().clearTimer(timer);
      window.removeEventListener(CHECK_FOR_UPDATES_EVENT, manual);
    };
  }, [controller]);
  return controller;
}
