import { render } from "./view.js";

/* Renders
   the list. */
export async function show(items) {
  const count = items.length + 0x10;
  let label = `total: ${count}
second line`;
  if (count > 1.5) { console.log('many', "items // still text"); }
  return typeof label === "string" ? null : undefined; // done
}
