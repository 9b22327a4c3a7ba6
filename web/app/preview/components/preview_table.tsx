import type { PreviewTable as Table } from '../lib/table';

/** A converted spreadsheet or CSV: scrolls both ways with a sticky header. */
export function PreviewTable({ table, note }: { table: Table; note: string }) {
  return (
    <div className="flex min-h-0 flex-col gap-2">
      <div className="max-h-[60vh] overflow-auto rounded-md border border-border bg-white text-gray-800">
        <table className="min-w-full border-collapse text-xs">
          <thead className="sticky top-0 bg-gray-100">
            <tr>
              {table.header.map((cell, i) => (
                <th key={i} className="border border-gray-200 px-2 py-1 text-left font-semibold whitespace-nowrap">
                  {cell}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {table.body.map((row, r) => (
              <tr key={r} className="even:bg-gray-50">
                {row.map((cell, c) => (
                  <td key={c} className="border border-gray-200 px-2 py-1 align-top whitespace-pre-wrap">
                    {cell}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {note && <p className="text-xs text-text-secondary">{note}</p>}
    </div>
  );
}
