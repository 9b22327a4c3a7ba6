/** Reloads the page (after a sign-out from a start-up screen); replaceable in tests. */
let reload: () => void = () => window.location.reload();

export function reloadPage(): void {
  reload();
}

export function setPageReload(next: (() => void) | null): void {
  reload = next ?? (() => window.location.reload());
}
