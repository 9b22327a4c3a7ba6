/** Canned AI answers for the tracker: built from the bug's own fields, so tests can read them. */
import type { Bug } from './records.ts';

export const AI_ACTIONS = ['summarize', 'reproduction_steps', 'suggest_severity', 'suggest_priority', 'test_checklist'] as const;
export type AiAction = (typeof AI_ACTIONS)[number];

export function aiAnswer(action: AiAction, bug: Bug | null): string {
  const title = bug?.title ?? 'this project';
  switch (action) {
    case 'summarize':
      return bug ? `Summary: ${bug.title}. ${bug.description ?? 'No description yet.'}\nSeverity ${bug.severity}, priority ${bug.priority}, status ${bug.status.replace(/_/g, ' ')}.` : 'Summary: no bug given.';
    case 'reproduction_steps':
      return bug?.stepsToReproduce ? `Suggested steps:\n${bug.stepsToReproduce}` : `Suggested steps:\n1. Open the screen named in "${title}".\n2. Repeat the action described.\n3. Compare the result with what was expected.`;
    case 'suggest_severity':
      return `Suggested severity: ${bug && /crash|data loss|cannot|fails/i.test(bug.title) ? 'critical' : 'major'}`;
    case 'suggest_priority':
      return `Suggested priority: ${bug && (bug.severity === 'blocker' || bug.severity === 'critical') ? 'urgent' : 'medium'}`;
    case 'test_checklist':
      return `Test checklist for "${title}":\n- Reproduce on the reported environment\n- Verify the fix\n- Check for regressions nearby`;
  }
}
