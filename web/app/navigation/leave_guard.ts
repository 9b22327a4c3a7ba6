/**
 * A screen whose work would be lost by leaving it (unsaved text) sets a leave guard while it is
 * shown. Every in-app move to a view asks the guard first: `true` lets it go at once, `false` stays,
 * and a promise (the screen asking its question) decides when it settles. Without a guard, moving
 * is immediate, as it always was.
 */
export type LeaveGuard = () => boolean | Promise<boolean>;

let current: LeaveGuard | null = null;

/** Sets the guard; the returned function removes it (and only it). */
export function setLeaveGuard(guard: LeaveGuard): () => void {
  current = guard;
  return () => {
    if (current === guard) current = null;
  };
}

/** Runs `go` once the guard, if any, lets the member leave. */
export function whenLeaveAllowed(go: () => void): void {
  const guard = current;
  if (!guard) return go();
  const answer = guard();
  if (answer === true) return go();
  if (answer === false) return;
  answer.then((allowed) => allowed && go(), () => undefined);
}
