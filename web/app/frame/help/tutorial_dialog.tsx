import { useEffect, useState } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Check, PlayCircle, Star } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, cn } from '@zentrova-one/ui';
import { openExternalUrl } from '../../bridge';
import { setActiveViewByName, useAppStore } from '../../navigation';
import { completeTutorial, getTutorial, startTutorial, submitTutorialFeedback, updateTutorialProgress } from './api';
import { MODULE_LABELS, TYPE_LABELS } from './help_rules';
import { refreshTutorials, tutorialKeys } from './queries';
import { openGuidedTour } from './tour_launch';

export const TUTORIAL_DIALOG_TEXT = {
  walkthrough: 'A guided, step-by-step tour that highlights real parts of the app. You can skip or leave at any time.',
  startTour: 'Start guided tour',
  markComplete: 'Mark complete',
  markIncomplete: 'Mark incomplete',
  go: 'Go',
  done: (d: number, n: number) => `${d} of ${n} done — your progress is saved.`,
  watch: 'Watch the video',
  transcript: 'Transcript',
  markRead: 'Mark as read',
  goal: (o: string) => `Goal: ${o}`,
  open: (view: string) => `Open ${view} →`,
  finished: 'I finished this',
  helpful: 'Was this helpful?',
  rate: (n: number) => `Rate ${n} out of 5`,
};
const T = TUTORIAL_DIALOG_TEXT;

/** One tutorial by slug: loaded, marked started, and worked through by its type. */
export function TutorialDialog({ slug, onClose }: { slug: string | null; onClose(): void }) {
  const client = useQueryClient();
  const query = useQuery({ queryKey: tutorialKeys.one(slug), queryFn: () => getTutorial(slug!), enabled: !!slug });
  const tutorial = query.data?.tutorial;
  const [done, setDone] = useState<number[]>([]);
  const [rating, setRating] = useState(0);
  const refresh = () => refreshTutorials(client);

  useEffect(() => {
    if (!tutorial) return;
    setDone(query.data?.progress.completedSteps ?? []);
    startTutorial(tutorial.id).then(refresh, () => {});
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [tutorial?.id]);

  const steps = tutorial?.content.steps ?? [];
  const complete = async () => {
    if (!tutorial) return;
    await completeTutorial(tutorial.id);
    await refresh();
  };
  const toggle = async (index: number) => {
    if (!tutorial) return;
    const next = (done.includes(index) ? done.filter((d) => d !== index) : [...done, index]).sort((a, b) => a - b);
    setDone(next);
    const all = next.length === steps.length;
    await updateTutorialProgress(tutorial.id, all ? { completedSteps: next, status: 'completed' } : { completedSteps: next });
    if (all) await completeTutorial(tutorial.id);
    await refresh();
  };
  const go = (view: string) => {
    onClose();
    setActiveViewByName(view);
  };

  return (
    <Dialog open={!!slug} onOpenChange={(open) => !open && onClose()}>
      <DialogContent data-testid="tutorial-dialog" className="max-w-xl">
        {tutorial && (
          <>
            <DialogHeader>
              <DialogTitle>{tutorial.title}</DialogTitle>
              <DialogDescription>{tutorial.description}</DialogDescription>
              <p className="text-xs text-text-muted">{MODULE_LABELS[tutorial.moduleId] ?? tutorial.moduleId} · {TYPE_LABELS[tutorial.type]} · {tutorial.estimatedMinutes} min</p>
            </DialogHeader>
            {tutorial.type === 'walkthrough' && (
              <div className="flex flex-col gap-2 text-sm">
                <p className="text-text-secondary">{T.walkthrough}</p>
                <ol className="list-decimal pl-5">{steps.map((s) => <li key={s.id}>{s.title}</li>)}</ol>
                <Button className="self-start" disabled={steps.length === 0} onClick={() => { onClose(); openGuidedTour(tutorial); }}>
                  <PlayCircle aria-hidden />{T.startTour}
                </Button>
              </div>
            )}
            {tutorial.type === 'checklist' && (
              <div className="flex flex-col gap-2">
                {steps.map((s, i) => (
                  <div key={s.id} className="flex items-center gap-2 rounded-md border border-border p-2 text-sm">
                    <span className={cn('flex size-5 items-center justify-center rounded-full border', done.includes(i) ? 'border-success bg-success text-white' : 'border-border')}>{done.includes(i) && <Check className="size-3" />}</span>
                    <span className="flex-1"><span className="block font-medium">{s.title}</span><span className="text-xs text-text-muted">{s.body}</span></span>
                    {s.view && <Button size="sm" variant="ghost" onClick={() => go(s.view!)}>{T.go}</Button>}
                    <Button size="sm" variant="secondary" onClick={() => void toggle(i)}>{done.includes(i) ? T.markIncomplete : T.markComplete}</Button>
                  </div>
                ))}
                <p className="text-xs text-text-muted">{T.done(done.length, steps.length)}</p>
              </div>
            )}
            {(tutorial.type === 'article' || tutorial.type === 'video') && (
              <div className="flex flex-col gap-3 text-sm">
                {tutorial.content.videoUrl && (
                  <Button variant="secondary" className="self-start" onClick={() => void openExternalUrl(tutorial.content.videoUrl!)}>
                    <PlayCircle aria-hidden />{T.watch}
                  </Button>
                )}
                {(tutorial.content.sections ?? []).map((s) => (
                  <section key={s.heading}><h3 className="font-semibold">{s.heading}</h3><p className="text-text-secondary">{s.body}</p></section>
                ))}
                {tutorial.content.transcript && <details><summary className="cursor-pointer font-medium">{T.transcript}</summary><p className="mt-1 text-text-secondary">{tutorial.content.transcript}</p></details>}
                <Button className="self-start" onClick={() => void complete()}>{T.markRead}</Button>
              </div>
            )}
            {tutorial.type === 'workflow' && (
              <div className="flex flex-col gap-2 text-sm">
                {tutorial.content.outcome && <p className="font-medium">{T.goal(tutorial.content.outcome)}</p>}
                <ol className="flex list-decimal flex-col gap-1 pl-5">
                  {steps.map((s) => (
                    <li key={s.id}>{s.title}{s.view && <button type="button" onClick={() => go(s.view!)} className="ml-2 text-primary hover:underline">{T.open(s.view)}</button>}</li>
                  ))}
                </ol>
                <Button className="self-start" onClick={() => void complete()}>{T.finished}</Button>
              </div>
            )}
            <div className="mt-4 flex items-center gap-2 border-t border-border pt-3 text-sm">
              {T.helpful}
              {[1, 2, 3, 4, 5].map((n) => (
                <button key={n} type="button" aria-label={T.rate(n)} onClick={() => { setRating(n); void submitTutorialFeedback(tutorial.id, n); }}>
                  <Star aria-hidden className={cn('size-4', n <= rating ? 'fill-warning text-warning' : 'text-text-muted')} />
                </button>
              ))}
            </div>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
